-- Collision handlers destroy their own actor (frame 1), their layer (frame 2) and their scene
-- (frame 3); a layer made during the first frame's update is updated in that frame, last.
frame = 0
function Clock_Init(id) end
function Clock_Update(id, dt) frame = frame + 1; print("frame " .. frame) end
NewGlobalProcess("Clock", "")

function Pair_Init(id) end
function Pair_Update(id, dt)
  if frame == 1 and GetType(id) == "c1" then print("c1 update") end
  if frame == 1 and GetType(id) == "a2" then
    NewLayer("d", scene)
    NewActor("Pair", "d1", scene, "d")
  end
  if GetType(id) == "d1" then print("d1 update " .. frame) end
end
function Pair_ActorCollision(id, other)
  local me = GetType(id)
  print(frame .. " " .. me .. " meets " .. tostring(GetType(other)))
  if me == "a1" and frame == 1 then
    DestroyActor(id)
    print("  a1 marked, still " .. tostring(GetType(id)))
  elseif me == "b1" and frame == 2 then
    DestroyLayer("b", scene)
    print("  layer b destroyed: b1 " .. tostring(GetType(id)) .. ", b2 " .. tostring(GetType(b2)))
  elseif me == "c1" and frame == 3 then
    DestroyScene(scene)
    print("  scene destroyed: " .. tostring(SceneID("World")) .. " " .. tostring(GetType(id)) .. " " .. GetActiveScene())
  end
end

function Pair(layer, first, second)
  NewLayer(layer, scene)
  local one = NewActor("Pair", first, scene, layer)
  local two = NewActor("Pair", second, scene, layer)
  for _, id in ipairs({one, two}) do
    NewSpriteRegion(id, 0, 0, 0, -5, -5, 5, -5, 5, 5, -5, 5)
    ListenForCue(id, "ActorCollision")
  end
  return one, two
end

scene = NewScene("World")
a1, a2 = Pair("a", "a1", "a2")
b1, b2 = Pair("b", "b1", "b2")
c1, c2 = Pair("c", "c1", "c2")
MakeActiveScene(scene)
