-- What each region query answers, and how many values: layer regions are found by scene id,
-- layer name and region name, and walked by name for the type queries.
local scene = NewScene("s")
MakeActiveScene(scene)
NewLayer("main", scene)
local a = NewActor("", "a", scene, "main")
SetPosition(a, 100, 100)
NewSpriteRegion(a, 1, 0, 0, 0, 0, 20, 0, 20, 20, 0, 20)  -- (90, 90) to (110, 110)

local function show(label, ...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
    print(label .. ": " .. select("#", ...) .. " [" .. table.concat(parts, " ") .. "]")
end

local function square(name, left, top, size)
    LayerRegionAddPoint(scene, "main", name, left, top)
    LayerRegionAddPoint(scene, "main", name, left + size, top)
    LayerRegionAddPoint(scene, "main", name, left + size, top + size)
    LayerRegionAddPoint(scene, "main", name, left, top + size)
end

NewLayerRegion("door", "exit", 7, scene, "main")
LayerRegionAddPoint(scene, "main", "door", 80, 80)
LayerRegionAddPoint(scene, "main", "door", 120, 80)
show("two points InRegion", InRegion(a, scene, "main", "door"))
show("two points IsPointInRegionType", IsPointInRegionType(100, 90, scene, "main", "exit"))
LayerRegionAddPoint(scene, "main", "door", 120, 120)
show("three points InRegion", InRegion(a, scene, "main", "door"))
show("three points IsPointInRegionType", IsPointInRegionType(110, 90, scene, "main", "exit"))
show("InRegionType", InRegionType(a, scene, "main", "exit"))
show("another type", InRegionType(a, scene, "main", "wall"), IsPointInRegionType(110, 90, scene, "main", "wall"))

show("new layer region inactive", GetLayerRegionActive(scene, "main", "door"))
SetLayerRegionActive(scene, "main", "door", 0)
show("0 is true", GetLayerRegionActive(scene, "main", "door"))
SetLayerRegionActive(scene, "main", "door")
show("nil is false", GetLayerRegionActive(scene, "main", "door"))

-- Of two overlapping regions of the type, the one whose name sorts first.
NewLayerRegion("b_gate", "exit", 20, scene, "main")
square("b_gate", 95, 95, 10)
NewLayerRegion("a_gate", "exit", 10, scene, "main")
square("a_gate", 100, 100, 30)
show("first by name", InRegionType(a, scene, "main", "exit"))
show("point in two", IsPointInRegionType(102, 102, scene, "main", "exit"))

DeleteRegion(scene, "main", "a_gate")
show("deleted", IsPointInRegionType(125, 125, scene, "main", "exit"), InRegion(a, scene, "main", "a_gate"))
NewLayerRegion("a_gate", "exit", 11, scene, "main")
square("a_gate", 100, 100, 30)
show("made anew", IsPointInRegionType(125, 125, scene, "main", "exit"), InRegion(a, scene, "main", "a_gate"))
-- A second NewLayerRegion of a name replaces the region: points, flag and number are gone.
SetLayerRegionActive(scene, "main", "a_gate", true)
NewLayerRegion("a_gate", "exit", 12, scene, "main")
show("replaced", InRegion(a, scene, "main", "a_gate"), GetLayerRegionActive(scene, "main", "a_gate"))

-- Misses answer nil and change nothing.
show("unknown scene", InRegion(a, 999, "main", "door"), GetLayerRegionActive(999, "main", "door"))
show("an actor id as scene", InRegion(a, a, "main", "door"), IsPointInRegionType(110, 90, a, "main", "exit"))
show("unknown layer", InRegion(a, scene, "back", "door"), InRegionType(a, scene, "back", "exit"))
show("nil names", InRegion(a, scene, nil, "door"), GetLayerRegionActive(scene, "main", nil),
     InRegionType(a, scene, "main", nil))
show("unknown region", InRegion(a, scene, "main", "window"), GetLayerRegionActive(scene, "main", "window"))
show("a scene id as sprite", InRegion(scene, scene, "main", "door"), InRegionType(scene, scene, "main", "exit"))
show("NaN point", IsPointInRegionType(0 / 0, 90, scene, "main", "exit"))
NewLayerRegion("ghost", "exit", 1, 999, "main")
NewLayerRegion(nil, "exit", 1, scene, "main")
LayerRegionAddPoint(scene, "main", "door", 0 / 0, 0)
DeleteRegion(scene, "main", "window")
DeleteRegion(scene, "main", nil)
show("door unchanged", InRegion(a, scene, "main", "door"), IsPointInRegionType(110, 90, scene, "main", "exit"))
CloseGame()
