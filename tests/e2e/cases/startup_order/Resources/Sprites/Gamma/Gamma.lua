print("Gamma")
