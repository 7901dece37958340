-- The "bunnymark": N sprites of one 32 x 32 image, each moved in Lua every frame with gravity and
-- bounces off the edges of the 800 x 600 view, by one Lua loop that calls SetPosition.
-- BUNNIES (default 10000) sets N; BUNNY_DRAW=0 hides them, so only the update is measured.
local count = tonumber(os.getenv("BUNNIES") or "10000")
local shown = os.getenv("BUNNY_DRAW") ~= "0"
local gravity, width, height = 500, 800 - 32, 600 - 32

local scene = NewScene("Bunnies")
MakeActiveScene(scene)
NewLayer("Main", scene)
-- The camera centre on the middle of the view, so scene and screen coordinates agree.
SetCameraPosition(scene, 400, 300)

local ids, xs, ys, vxs, vys = {}, {}, {}, {}, {}
for i = 1, count do
  local id = NewActor("", "", scene, "Main")
  SetSprite(id, "Bunny")
  SetAnimation(id, "a")
  SetVisible(id, shown)
  ids[i], xs[i], ys[i] = id, Random() * width, Random() * height / 2
  vxs[i], vys[i] = Random() * 200 - 100, Random() * 100 - 50
end

function Mover_Init(id) end
function Mover_Update(id, dt)
  for i = 1, count do
    local x, y, vx, vy = xs[i], ys[i], vxs[i], vys[i] + gravity * dt
    x, y = x + vx * dt, y + vy * dt
    if x < 0 then x, vx = 0, -vx elseif x > width then x, vx = width, -vx end
    if y > height then y, vy = height, -vy * 0.85 elseif y < 0 then y, vy = 0, 0 end
    xs[i], ys[i], vxs[i], vys[i] = x, y, vx, vy
    SetPosition(ids[i], x, y)
  end
end
NewGlobalProcess("Mover", "")
