-- A first game: the arrow keys walk a hero along the ground, the camera follows it, and the
-- score in the top-left corner counts the gates it has walked through.
local VK_LEFT, VK_RIGHT = 0x25, 0x27
local SPEED = 160 -- scene units per second

-- A scene with one layer, and the ground drawn on it as a line.
local field = NewScene("Field")
NewLayer("world", field)
AddLayerLine(field, "world", "ground", 0.4, 0.8, 0.3, 1, 1, -400, 0, 2600, 0)

-- Keys: no key state is kept for us, so the game keeps which keys are held.
local held = {}
function Play_KeyDown(id, key) held[key] = true end
function Play_KeyUp(id, key) held[key] = nil end
ListenForCue(1, "KeyDown")
ListenForCue(1, "KeyUp")
AddKey(VK_LEFT)
AddKey(VK_RIGHT)

-- The hero: an actor whose script name "Hero" names its callbacks.
function Hero_Init(id)
  SetSprite(id, "Hero")
  SetAnimation(id, "walk") -- also gives the camera and SetFlip the strip's size
  SetPosition(id, 0, 0)
  SetTimeScale(id, 0) -- the legs stay still until it walks
end

function Hero_Update(id, dt)
  local direction = (held[VK_RIGHT] and 1 or 0) - (held[VK_LEFT] and 1 or 0)
  SetVelocity(id, direction * SPEED, 0)
  SetTimeScale(id, direction == 0 and 0 or 1)
  if direction ~= 0 then SetFlip(id, direction < 0) end
end

local hero = NewActor("Hero", "hero", field, "world")
CameraFollowActor(field, hero)
MakeActiveScene(field)

-- The score: three digit props on a layer that ignores the camera, in front of "world". Its
-- (0, 0) is the middle of the screen, so the top-left corner is (-400, -300).
NewLayer("hud", field)
SetLayerSpeed("hud", field, 0, 0)
local digits = {}
for i = 1, 3 do
  digits[i] = NewProp("", "digit", field, "hud")
  SetSprite(digits[i], "Digits")
  SetPosition(digits[i], -400 + 8 + 16 * (i - 1), -300 + 8)
end
local score = 0
local function ShowScore()
  local text = string.format("%03d", score)
  for i = 1, 3 do SetAnimation(digits[i], text:sub(i, i)) end
end

-- Nine gates: a line to see and a region to walk into.
for i = 1, 9 do
  local x, gate = 240 * i, "gate" .. i
  AddLayerLine(field, "world", gate, 1, 0.8, 0.2, 1, 1, x, -60, x, 0)
  NewLayerRegion(gate, "gate", i, field, "world")
  -- Corners clockwise on the screen (y grows downward).
  LayerRegionAddPoint(field, "world", gate, x - 2, -60)
  LayerRegionAddPoint(field, "world", gate, x + 2, -60)
  LayerRegionAddPoint(field, "world", gate, x + 2, 0)
  LayerRegionAddPoint(field, "world", gate, x - 2, 0)
  SetLayerRegionActive(field, "world", gate, true)
end
NewSpriteRegion(hero, 1, 0, -16, -10, -16, 10, -16, 10, 16, -10, 16) -- 20 x 32 above the feet
ListenForCue(hero, "RegionCollision")

-- Raised every frame while the regions overlap: the gate is switched off at the first one.
function Hero_RegionCollision(id, region, regionType, number)
  if regionType ~= "gate" then return end
  SetLayerRegionActive(field, "world", region, false)
  RemoveLayerLine(field, "world", region)
  score = score + 1
  ShowScore()
  print("through " .. region .. ", score " .. score)
end

SetGameTitle("First game")
print("First game: walk with the arrow keys")
