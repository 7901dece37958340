-- Two global processes count frames and shout to each other; the game object listens too.
function Counter_Init(id)
  SetNumber(id, "frames", 0)
  ListenForCue(id, "Ping")
  print("init " .. GetType(id) .. " " .. id)
end
function Counter_Update(id, dt)
  local n = GetNumber(id, "frames") + 1
  SetNumber(id, "frames", n)
  print("update " .. id .. " frame " .. n .. " dt " .. dt)
  ShoutCue("Ping", id, n)
end
function Counter_Ping(id, from, n) print("  " .. id .. " got Ping from " .. from .. " #" .. n) end
function Play_Ping(id, from) print("  Play(" .. id .. ") got Ping from " .. from) end
ListenForCue(1, "Ping")
first = NewGlobalProcess("Counter", "first")
second = NewGlobalProcess("Counter", "second")
print("made " .. first .. " and " .. second)
