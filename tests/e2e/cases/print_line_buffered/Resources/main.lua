-- The harness sends standard output to .stdout in the game folder: a printed line must be there
-- at once, not only when the program exits.
print("first line")
local log = io.open(".stdout", "rb")
print("already written: " .. tostring(log:read("*a") == "first line\n"))
log:close()
