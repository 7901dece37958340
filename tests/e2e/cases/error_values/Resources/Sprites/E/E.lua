error("shown up to\0 the zero byte")
