-- Collision handlers replace and delete the regions their pass is standing on: the listener's own
-- region, the candidate's, the layer region being dispatched and the one after it. The pass goes
-- on with what is there after each handler; nothing is freed under it.
function A_Init(id) end
function A_Update(id, dt) end

local scene = NewScene("s")
MakeActiveScene(scene)
NewLayer("main", scene)
local a = NewActor("A", "a", scene, "main")
local b = NewActor("", "b", scene, "main")
SetPosition(a, 100, 100)
SetPosition(b, 110, 100)
local square = {0, 0, 20, 0, 20, 20, 0, 20}
NewSpriteRegion(a, 1, 0, 0, unpack(square))
NewSpriteRegion(b, 5, 0, 0, unpack(square))

for i, name in ipairs({"r1", "r2"}) do
    NewLayerRegion(name, "zone", i, scene, "main")
    LayerRegionAddPoint(scene, "main", name, 95, 95)
    LayerRegionAddPoint(scene, "main", name, 105, 95)
    LayerRegionAddPoint(scene, "main", name, 105, 105)
    LayerRegionAddPoint(scene, "main", name, 95, 105)
    SetLayerRegionActive(scene, "main", name, true)
end
ListenForCue(a, "ActorCollision")
ListenForCue(a, "RegionCollision")

function A_ActorCollision(id, other, number, x, y, nx, ny)
    print("ActorCollision", other, number, x, y, nx, ny)
    NewSpriteRegion(id, 1, 0, 0, unpack(square))
    NewSpriteRegion(other, number + 1, 0, 0, unpack(square))
end

function A_RegionCollision(id, name, kind, number, x, y, nx, ny)
    print("RegionCollision", name, kind, number, x, y, nx, ny)
    print("InRegionType during the pass", InRegionType(id, scene, "main", "zone"))
    NewLayerRegion(name, "zone", 9, scene, "main")
    DeleteRegion(scene, "main", "r2")
    print("after", InRegionType(id, scene, "main", "zone"), GetLayerRegionActive(scene, "main", "r2"))
end
