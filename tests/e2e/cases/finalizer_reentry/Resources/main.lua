-- A finalizer runs whenever Lua allocates, also inside a getter's push of its result: there it
-- replaces the very string the getter is pushing. The getter must push what it read, intact.
local p = NewGlobalProcess("", "")
local finalized = 0
local function arm()
  getmetatable(newproxy(true)).__gc = function()
    finalized = finalized + 1
    SetString(p, "k", string.rep("b", 4000 + finalized % 1000))
    arm()
  end
end
arm()
local torn = 0
for i = 1, 100000 do
  -- A number stored as text makes a string Lua does not hold yet, so the push must allocate.
  SetString(p, "k", -1.1234567890123e100 - i * 1e88)
  local s = GetString(p, "k")
  if s:byte(1) ~= 45 and s ~= string.rep("b", #s) then torn = torn + 1 end
end
print("finalized " .. (finalized > 0 and "some" or "none") .. ", torn " .. torn)
