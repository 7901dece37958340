print("Beta")
this is not lua
