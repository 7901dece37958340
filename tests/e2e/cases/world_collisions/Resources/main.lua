-- One scene with two layers. The hero walks right 4 units a frame into the rock, then into the
-- crate, and through the back layer's water; a star with a region sits in the water.
function fmt(...)
  local parts = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    parts[i] = type(v) == "number" and string.format("%.3f", v) or tostring(v)
  end
  return table.concat(parts, " ")
end
function Report(who, cue) return function(id, ...) print(frame .. " " .. who .. " " .. cue .. " " .. fmt(...)) end end

-- A 10 x 10 square about the hotspot, corners clockwise on the screen: inward normals.
function Square(id, x, y) SetPosition(id, x, y); NewSpriteRegion(id, 7, 0, 0, -5, -5, 5, -5, 5, 5, -5, 5) end

frame = 0
function Clock_Init(id) end
function Clock_Update(id, dt) frame = frame + 1 end
NewGlobalProcess("Clock", "")

function Hero_Init(id) end
function Hero_Update(id, dt) local x, y = GetPosition(id); SetPosition(id, x + 4, y) end
Hero_ActorCollision = Report("hero", "ActorCollision")
Hero_PropCollision = Report("hero", "PropCollision")
Hero_RegionCollision = Report("hero", "RegionCollision")
function Rock_Init(id) end
function Rock_Update(id, dt) end
Rock_ActorCollision = Report("rock", "ActorCollision")
Rock_PropCollision = Report("rock", "PropCollision")
function Crate_Init(id) end
Crate_PropCollision = Report("crate", "PropCollision")  -- a prop never gets it
function Star_Init(id) end
Star_RegionCollision = Report("star", "RegionCollision")

scene = NewScene("World")
NewLayer("back", scene)
NewLayer("front", scene)
SetLayerSpeed("back", scene, 0.5)

hero = NewActor("Hero", "hero", scene, "front"); Square(hero, 0, 0)
rock = NewActor("Rock", "rock", scene, "front"); Square(rock, 20, 3)
crate = NewProp("Crate", "crate", scene, "front"); Square(crate, 30, -3)
idle = NewProp("Crate", "idle", scene, "front"); Square(idle, 0, 0); SetSpriteRegionActive(idle, false)
star = NewStar("Star", "star"); Square(star, 12, 0)

-- The water is on the back layer: the hero is tested against it although it lives on the front.
NewLayerRegion("water", "wet", 3, scene, "back")
for _, p in ipairs({{10, -20}, {14, -20}, {14, 20}, {10, 20}}) do LayerRegionAddPoint(scene, "back", "water", p[1], p[2]) end
SetLayerRegionActive(scene, "back", "water", true)
NewLayerRegion("ghost", "dry", 4, scene, "front")
for _, p in ipairs({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}) do LayerRegionAddPoint(scene, "front", "ghost", p[1], p[2]) end

for _, id in ipairs({hero, rock, crate, star}) do
  ListenForCue(id, "ActorCollision"); ListenForCue(id, "PropCollision"); ListenForCue(id, "RegionCollision")
end
MakeActiveScene(scene)
