print("Delta")
