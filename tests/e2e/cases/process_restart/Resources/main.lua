-- A process killed in its own update comes back as its next process with a fresh _Init, in the
-- same id, and a failing _Init still returns the id.
function Worker_Init(id) print("Worker_Init " .. id); SetNumber(id, "x", 5) end
function Worker_Update(id) print("Worker_Update " .. id); DeleteGlobalProcess(id); SetNextProcess(id, "Next", "nexttype") end
local nextUpdates = 0
function Next_Init(id) print("Next_Init " .. id .. " " .. GetType(id) .. " x=" .. tostring(GetNumber(id, "x"))) end
function Next_Update(id)
  nextUpdates = nextUpdates + 1
  print("Next_Update " .. id .. " #" .. nextUpdates)
  if nextUpdates == 2 then SetNextProcess(id, "", ""); DeleteGlobalProcess(id) end
end
local frame = 0
function Watch_Update(id, dt)
  frame = frame + 1
  print("frame " .. frame .. ": worker script " .. tostring(GetScript(worker)))
end
function Broken_Init(id) error("broken init") end
function Broken_Update(id) end
worker = NewGlobalProcess("Worker", "worker")
watch = NewGlobalProcess("Watch", "")
broken = NewGlobalProcess("Broken", "")
print("broken id " .. tostring(broken) .. " type " .. tostring(GetType(broken)))
quiet = NewGlobalProcess("", "nameless")
print("nameless " .. quiet .. " script '" .. GetScript(quiet) .. "'")
