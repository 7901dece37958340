-- The same bunnymark in LÖVE, for comparison on one machine: N draws of one image per frame.
-- BUNNIES sets N, BUNNY_FRAMES the frames after which it quits, BUNNY_DRAW=0 skips drawing.
local count = tonumber(os.getenv("BUNNIES") or "10000")
local frames = tonumber(os.getenv("BUNNY_FRAMES") or "330")
local shown = os.getenv("BUNNY_DRAW") ~= "0"
local gravity, width, height = 500, 800 - 32, 600 - 32
local image, xs, ys, vxs, vys, frame
function love.load()
  image = love.graphics.newImage("bunny.png")
  xs, ys, vxs, vys, frame = {}, {}, {}, {}, 0
  for i = 1, count do
    xs[i], ys[i] = love.math.random() * width, love.math.random() * height / 2
    vxs[i], vys[i] = love.math.random() * 200 - 100, love.math.random() * 100 - 50
  end
end
function love.update(dt)
  dt = 1 / 64
  for i = 1, count do
    local x, y, vx, vy = xs[i], ys[i], vxs[i], vys[i] + gravity * dt
    x, y = x + vx * dt, y + vy * dt
    if x < 0 then x, vx = 0, -vx elseif x > width then x, vx = width, -vx end
    if y > height then y, vy = height, -vy * 0.85 elseif y < 0 then y, vy = 0, 0 end
    xs[i], ys[i], vxs[i], vys[i] = x, y, vx, vy
  end
  frame = frame + 1
  if frame >= frames then love.event.quit() end
end
function love.draw()
  if not shown then return end
  for i = 1, count do love.graphics.draw(image, xs[i], ys[i]) end
end
