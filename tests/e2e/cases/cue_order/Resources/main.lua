-- Delivery order, subscriptions made during a delivery, and when ignores take effect.
function Play_Tick(id, ...) print("Play_Tick " .. id .. " " .. table.concat({...}, ",")) end
function L_Init() end
function L_Update() end
function Driver_Init() end
function L_Tick(id, ...)
  local values = {}
  for i = 1, select("#", ...) do local v = select(i, ...); values[#values + 1] = type(v) .. ":" .. tostring(v) end
  print("L_Tick " .. id .. " " .. table.concat(values, ","))
  if id == p3 and not subscribed then
    subscribed = true
    ListenForCue(p2, "Tick")  -- smaller id: not reached in this delivery
    ListenForCue(p4, "Tick")  -- larger id: reached in this delivery
  end
end
p2 = NewGlobalProcess("L", "")
p3 = NewGlobalProcess("L", "")
p4 = NewGlobalProcess("L", "")
ListenForCue(p3, "Tick")
ListenForCue(p3, "Tick")
ListenForCue(1, "Tick")
ShoutCue("Tick", 3, "x", true, nil, false)
print("-- numeric string")
ShoutCue("Tick", "7")
print("-- whispers")
WhisperCue("Tick", 99)
WhisperCue("Tock", p2)
WhisperCue("Tick", p2, "w")
print("-- ignore is pending until the end of the frame")
IgnoreCue(p2, "Tick")
IgnoreCue(p3, "Tock")
ShoutCue("Tick")
IgnoreAllCues(p4)
ListenForCue(p4, "Tick")
local frame = 0
function Driver_Update(id)
  frame = frame + 1
  print("-- frame " .. frame)
  ShoutCue("Tick", frame)
  if frame == 2 then DeleteGlobalProcess(p3); ShoutCue("Tick", "p3 dead but held") end
end
NewGlobalProcess("Driver", "")
-- An object without a script name has "_<cue>" called.
function _Tock(id) print("_Tock " .. id) end
nameless = NewGlobalProcess("", "")
ListenForCue(nameless, "Tock")
ShoutCue("Tock")
