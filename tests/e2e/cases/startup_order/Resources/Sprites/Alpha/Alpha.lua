print("Alpha")
