-- The demo game: a title with a menu that fades into a small level, where a hero walks along a
-- floor, picks up gems and dodges a patrolling guard. Without a keyboard (or after a few seconds
-- without a key) the hero walks by itself, so a headless run shows the game being played.

local VK_SPACE, VK_LEFT, VK_RIGHT = 0x20, 0x25, 0x27
local FLOOR_Y = 500
local LEVEL_WIDTH = 2400
local WALK_SPEED = 200
local ATTRACT_AFTER = 2.5 -- seconds without a key before the hero walks by itself

SetGameTitle("Proscenium demo")

-- Sound: banks built by tools/ from AudioSource/ (see banks.txt there). The music loops for ever;
-- the pickup chime carries a marker at its start, which comes back as the cue "SMarker".
LoadWaveBank("DemoWaves")
LoadSoundBank("DemoSounds")
PlayBGMusic("DemoSounds", "Music")

local title = NewScene("Title")
local level = NewScene("Level")

-- The game's state: plain Lua locals, since there is one hero, one guard and one round at a time.
local hero, guard
local gems = {}
local score, round = 0, 1
local clock, lastKeyTime = 0, -100
local held = {}
local cameraOnHero, leaving = false, false
local hitUntil, safeUntil = 0, 0
local attractDirection = 1
local walkSpeed, dustOn = WALK_SPEED, true -- set in the title's menu

local function Scenery(sprite, layer, x, y)
  local id = NewProp("", "scenery", level, layer)
  SetSprite(id, sprite)
  SetPosition(id, x, y)
end

local function BuildLayers()
  -- Back to front; each NewLayer goes in front of the ones before it.
  NewLayer("sky", level)
  SetLayerSpeed("sky", level, 0, 0)
  NewLayer("hills", level)
  SetLayerSpeed("hills", level, 0.4, 1)
  NewLayer("ground", level)
  NewLayer("main", level)
  NewLayer("front", level)
  SetLayerSpeed("front", level, 1.4, 1)

  Scenery("Sky", "sky", -400, -300) -- parallax 0: the screen's top-left corner
  for x = -512, 1536, 512 do Scenery("Hills", "hills", x, FLOOR_Y - 230) end
  for x = 0, LEVEL_WIDTH + 256, 256 do Scenery("Ground", "ground", x, FLOOR_Y) end
  for x = 100, 3400, 460 do Scenery("Bushes", "front", x, 640) end

  -- The floor, and a faint mark of the guard's beat.
  AddLayerLine(level, "main", "floor", 0.25, 0.15, 0.05, 1, 3, 0, FLOOR_Y, LEVEL_WIDTH, FLOOR_Y)
  AddLayerLine(level, "main", "beat", 0.8, 0.2, 0.7, 0.6, 2, 1000, FLOOR_Y + 4, 1400, FLOOR_Y + 4)
end

-- Dust kicked up under the hero's feet while it walks, and a burst of sparkles where a gem is
-- picked up. Both come from one particle system on the hero's layer, drawn over its sprites.
local effects

local function BuildEffects()
  effects = NewParticleSystem("", "effects", level, "main", "effects")
  NewParticleEmitter(effects, "dust", "dot", 16, 16, 200)
  SetPEEmitRates(effects, "dust", 0, 0) -- Hero_Update turns it on while the hero walks
  SetPELifetimes(effects, "dust", 1, 1)
  SetPEParticleSizes(effects, "dust", 5, 13)
  SetPESpawnDirections(effects, "dust", -30, -45, 30, -10)
  SetPEGravityForce(effects, "dust", 0, 50)
  SetPEColors(effects, "dust", 170, 130, 80, 200, 215, 175, 120, 255)
  SetPEFadeOut(effects, "dust") -- each grain fades as it settles

  NewParticleEmitter(effects, "burst", "dot", 16, 16, 300)
  SetPEEmitRates(effects, "burst", 600, 900)
  SetPEEmitFadeDisabled(effects, "burst", false) -- silent until a flash switches it on
  SetPELifetimes(effects, "burst", 1, 1)
  SetPEParticleSizes(effects, "burst", 6, 15)
  SetPESpawnDirections(effects, "burst", -160, -240, 160, 40)
  SetPEGravityForce(effects, "burst", 0, 420)
  SetPEColors(effects, "burst", 60, 200, 220, 255, 220, 255, 255, 255)
  SetPENewFadeColor(effects, "burst", 255, 255, 255) -- towards white; without an alpha it is 0: transparent
  SetPEFadeTo(effects, "burst")
end

local function SpawnGems()
  gems = {}
  for _, x in ipairs({ 560, 800, 1040, 1600, 1850, 2100, 2300 }) do
    local id = NewProp("", "gem", level, "main")
    SetSprite(id, "Gem")
    SetPosition(id, x, FLOOR_Y - 30)
    NewSpriteRegion(id, 2, 0, 0, -10, -12, 10, -12, 10, 12, -10, 12)
    MakePropDynamic(id) -- a dynamic prop animates
    gems[id] = true
  end
end

-- Changes velocity, animation and facing together; the animation restarts only on a change.
local function Walk(vx)
  SetVelocity(hero, vx, 0)
  local animation = vx == 0 and "idle" or "walk"
  if GetAnimation(hero) ~= animation then SetAnimation(hero, animation) end
  if vx ~= 0 then SetFlip(hero, vx < 0) end
end

function Hero_Init(id)
  SetSprite(id, "Hero")
  SetAnimation(id, "idle")
  SetPosition(id, 300, FLOOR_Y)
  NewSpriteRegion(id, 1, 0, -28, -12, -28, 12, -28, 12, 28, -12, 28)
  ListenForCue(id, "PropCollision")
  ListenForCue(id, "ActorCollision")
  RegisterAudioCue(id, "DemoSounds", "Pickup")
end

local function KeyDirection()
  return (held[VK_RIGHT] and 1 or 0) - (held[VK_LEFT] and 1 or 0)
end

local function Attracting()
  return cameraOnHero and clock - lastKeyTime > ATTRACT_AFTER and KeyDirection() == 0
end

function Hero_Update(id, dt)
  local x, y = GetPosition(id)
  if clock < hitUntil then
    Walk(0)
  elseif Attracting() then
    if x > LEVEL_WIDTH - 100 then attractDirection = -1 elseif x < 100 then attractDirection = 1 end
    Walk(attractDirection * walkSpeed)
  else
    Walk(KeyDirection() * walkSpeed)
  end
  -- Keep to the stage.
  if x < 30 or x > LEVEL_WIDTH - 30 then
    SetPosition(id, math.max(30, math.min(LEVEL_WIDTH - 30, x)), y)
  end
  local alpha = clock < safeUntil and 128 or 255
  SetSpriteColor(id, 255, 255, 255, alpha)
  local vx = GetVelocity(id)
  local dust = (vx ~= 0 and dustOn) and 1 or 0
  SetPEPos(effects, "dust", x - (vx > 0 and 8 or vx < 0 and -8 or 0), y - 2) -- at the trailing foot
  SetPEEmitRates(effects, "dust", 40 * dust, 60 * dust)
end

function Hero_PropCollision(id, prop)
  if not gems[prop] then return end
  gems[prop] = nil -- the prop stays in the collision passes until its layer's next update
  SetPEPos(effects, "burst", GetPosition(prop))
  SetPEEmitFlash(effects, "burst", 0.2)
  DestroyProp(prop)
  Play3DAudioCue(id, "Pickup") -- placed at the hero, relative to the camera
  score = score + 1
  print(string.format("t=%.2f picked up a gem at x=%d; gems: %d", clock, GetPosition(id), score))
  SceneFlash(0.25, 255, 255, 255)
  ShakeCamera(level)
  if next(gems) == nil then
    round = round + 1
    print(string.format("t=%.2f every gem collected; round %d", clock, round))
    SceneFlash(0.6, 255, 0, 215) -- gold: the flash takes red, blue, green
    SpawnGems()
  end
end

function Hero_ActorCollision(id, other)
  if other ~= guard or clock < safeUntil then return end
  local x, y = GetPosition(id)
  local gx = GetPosition(guard)
  local away = x < gx and -1 or 1
  SetPosition(id, x + away * 40, y)
  hitUntil, safeUntil = clock + 0.4, clock + 1.5
  print(string.format("t=%.2f the guard caught the hero", clock))
  SceneFlash(0.3, 255, 0, 0)
  ShakeCamera(level)
end

local function Patrol(id)
  FollowLines(id, 1400, FLOOR_Y, 2.5, 1000, FLOOR_Y, 2.5)
end

function Guard_Init(id)
  SetSprite(id, "Guard")
  -- SetAnimation gives the sprite its strip size, which flipping mirrors the hotspot across.
  SetAnimation(id, "walk")
  SetPosition(id, 1000, FLOOR_Y)
  NewSpriteRegion(id, 3, 0, -22, -16, -20, 16, -20, 16, 20, -16, 20)
  ListenForCue(id, "FollowLineEnd")
  Patrol(id)
end

-- Faces the way it walks; the x of the previous update is kept in the guard's own variables.
function Guard_Update(id, dt)
  local x = GetPosition(id)
  local lastX = GetNumber(id, "lastX") or x
  if x ~= lastX then SetFlip(id, x < lastX) end
  SetNumber(id, "lastX", x)
end

function Guard_FollowLineEnd(id, who)
  if who ~= id then return end
  print(string.format("t=%.2f the guard starts its beat again", clock))
  Patrol(id)
end

-- The game object (id 1) hears the scene, camera and input cues.
local function LeaveTitle()
  if GetActiveScene() ~= title or leaving then return end
  leaving = true
  GUISetVisible("Menu", false)
  SceneFadeOut(0.75)
end

-- The title's menu, a GUI of the runtime's built-in controls over a panel drawn each frame. Its
-- controls raise the cues <GUI><control><event>, here heard by the GUI itself.
function Menu_Init(id)
  for _, cue in ipairs({ "MenuPlayClick", "MenuDustCheckChange", "MenuSpeedSliderChange" }) do
    ListenForCue(id, cue)
  end
end

-- A GUI's _Update runs, and what it draws shows, also while the GUI is hidden.
function Menu_Update(id, dt)
  if leaving then return end
  GUIDrawRect("Menu", 0, 0, 88, 420, 60, 12, 16) -- top, left, bottom, right; drawn under the controls
end

function Menu_MenuPlayClick() LeaveTitle() end

function Menu_MenuDustCheckChange()
  dustOn = CheckBoxGetChecked("Menu", "Dust")
end

function Menu_MenuSpeedSliderChange()
  walkSpeed = SliderGetValue("Menu", "Speed")
end

local function BuildMenu()
  NewGUI("Menu", "menu")
  GUISetPosition("Menu", 190, 496)
  AddButton("Menu", "Play", 10, 10, 120, 32, "Play")
  AddCheckBox("Menu", "Dust", 150, 16, 260, 20, true, "Dust under the hero's feet")
  AddStatic("Menu", "SpeedLabel", 10, 56, 120, 20, "Walking speed")
  AddSlider("Menu", "Speed", 160, 56, 240, 20, 100, 300, WALK_SPEED)
end

function Play_FadeOutComplete()
  if GetActiveScene() ~= title then return end
  MakeActiveScene(level)
  SceneFadeIn(level, 0.75)
  local x = GetPosition(hero)
  CameraFollowLine(level, 1.5, x, 300, hero) -- travel to the hero, then follow it
end

function Play_SceneChanged(id, from, to)
  print(string.format("t=%.2f scene %d -> %d (%s)", clock, from, to, to == level and "level" or "title"))
end

function Play_CameraArrived()
  if cameraOnHero then return end -- every shake ends with an arrival too
  cameraOnHero = true
  print(string.format("t=%.2f the camera reached the hero", clock))
end

function Play_KeyDown(id, key)
  lastKeyTime = clock
  if GetActiveScene() == title then return LeaveTitle() end
  if key == VK_SPACE then ShakeCamera(level) end
  held[key] = true
end

function Play_KeyUp(id, key)
  lastKeyTime = clock
  held[key] = nil
end

function Play_SMarker(id, value)
  print(string.format("t=%.2f the pickup chime sounds (marker %d)", clock, value))
end

function Play_LMBDown()
  if GetActiveScene() == title then LeaveTitle() end
end

-- The cursor points at gems; mouse positions are screen pixels, the main layer has parallax 1.
local function UpdateCursor()
  local animation = "default"
  if GetActiveScene() == level then
    local x, y = ScreenToScene(GetMCPos())
    for id in pairs(gems) do
      if IsPointInSpriteRegion(id, x, y) then animation = "pointer" end
    end
  end
  SetMCAnimation(animation)
end

local cursorReady = false
function Director_Init(id) end

function Director_Update(id, dt)
  if not cursorReady then
    -- Start-up turns the cursor off after main.lua, so it is switched on here.
    SetMCEnabled(true)
    RegisterMCAnimations("default", "pointer")
    cursorReady = true
  end
  clock = clock + dt
  if clock >= 2.5 then LeaveTitle() end
  UpdateCursor()
end

BuildLayers()
BuildEffects()
BuildMenu()
hero = NewActor("Hero", "hero", level, "main")
guard = NewActor("Guard", "guard", level, "main")
SpawnGems()
SetCameraPosition(level, 1800, 300)
ConstrainCamera(level, 400, 300, LEVEL_WIDTH - 400, 300)

for _, key in ipairs({ VK_SPACE, VK_LEFT, VK_RIGHT }) do AddKey(key) end
for _, cue in ipairs({ "FadeOutComplete", "SceneChanged", "CameraArrived", "KeyDown", "KeyUp", "LMBDown", "SMarker" }) do
  ListenForCue(1, cue)
end

MakeActiveScene(title)
SetOverlay(title, "title")
OverlayEnabled(title, true)
SceneFadeIn(title, 1)
NewGlobalProcess("Director", "director")
print("Proscenium demo: the title fades in; the level follows after 2.5 s, any key or Play; music: " .. GetBGMusicName())
