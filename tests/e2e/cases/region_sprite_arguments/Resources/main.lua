-- NewSpriteRegion reads its points in pairs from argument 5 on while the pair's first position is
-- below the argument count. The actor has no sprite definition, so its hotspot is its position.
local scene = NewScene("s")
MakeActiveScene(scene)
NewLayer("main", scene)
local a = NewActor("", "a", scene, "main")
local big = NewActor("", "big", scene, "main")
SetPosition(a, 100, 100)
SetPosition(big, 100, 100)
NewSpriteRegion(big, 9, 0, 0, -50, -50, 50, -50, 50, 50, -50, 50)

local function show(label, ...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
    print(label .. ": " .. select("#", ...) .. " [" .. table.concat(parts, " ") .. "]")
end

-- (105, 95) lies in the triangle (90, 90) (110, 90) (110, 110), (95, 105) only in the square.
local calls = {
    {"2 arguments", function() NewSpriteRegion(a, 1) end},
    {"5 arguments", function() NewSpriteRegion(a, 1, 0, 0, 0) end},
    {"6 arguments", function() NewSpriteRegion(a, 1, 0, 0, 0, 0) end},
    {"8 arguments", function() NewSpriteRegion(a, 1, 0, 0, 0, 0, 20, 0) end},
    {"9 arguments", function() NewSpriteRegion(a, 1, 0, 0, 0, 0, 20, 0, 20) end},
    {"10 arguments", function() NewSpriteRegion(a, 1, 0, 0, 0, 0, 20, 0, 20, 20) end},
    {"11 arguments", function() NewSpriteRegion(a, 1, 0, 0, 0, 0, 20, 0, 20, 20, -100) end},
    {"12 arguments", function() NewSpriteRegion(a, 1, 0, 0, 0, 0, 20, 0, 20, 20, 0, 20) end},
}
for _, call in ipairs(calls) do
    call[2]()
    show(call[1] .. " InSpriteRegion", InSpriteRegion(a, big))
    show(call[1] .. " triangle point, square point",
         IsPointInSpriteRegion(a, 105, 95), IsPointInSpriteRegion(a, 95, 105))
end

-- The points give the shape only: the middle of their box lands on the hotspot plus the offset,
-- here the square (90, 100) (110, 100) (110, 120) (90, 120).
NewSpriteRegion(a, 3, 0, 10, 0, 0, 20, 0, 20, 20, 0, 20)
show("offset inside", IsPointInSpriteRegion(a, 100, 119))
show("offset above", IsPointInSpriteRegion(a, 100, 95))
show("right edge, left edge", IsPointInSpriteRegion(a, 110, 110), IsPointInSpriteRegion(a, 90, 110))
show("B's number and name", InSpriteRegion(big, a))
SetPosition(a, 300, 300)
show("moved with the actor", IsPointInSpriteRegion(a, 300, 315), IsPointInSpriteRegion(a, 100, 110))
show("apart", InSpriteRegion(big, a))
SetPosition(a, 100, 100)

-- Misses: a non-finite offset or point creates nothing, and the old region stays.
NewSpriteRegion(a, 4, 0 / 0, 0, 0, 0, 20, 0, 20, 20)
NewSpriteRegion(a, 4, 0, 0, 0, 0, 1 / 0, 0, 20, 20)
show("after non-finite arguments", InSpriteRegion(big, a))
NewSpriteRegion(scene, 4, 0, 0, 0, 0, 20, 0, 20, 20)
show("a scene id is no sprite", IsPointInSpriteRegion(scene, 0, 0), InSpriteRegion(scene, a))
show("an unknown id", IsPointInSpriteRegion(999, 0, 0), InSpriteRegion(a, 999))
local bare = NewActor("", "bare", scene, "main")
show("an actor without a region", IsPointInSpriteRegion(bare, 0, 0), InSpriteRegion(bare, a))
show("a NaN point", IsPointInSpriteRegion(a, 0 / 0, 300))
CloseGame()
