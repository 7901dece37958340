-- The "RegionCollision" pass walks the layer's regions in name order: an inactive region and one
-- out of reach are passed over without ending the walk, a region a handler adds after the current
-- name is still reached, and one a handler deletes ahead of the walk is not.
function A_Init(id) end
function A_Update(id, dt) end

scene = NewScene("s")
MakeActiveScene(scene)
NewLayer("main", scene)
hero = NewActor("A", "hero", scene, "main")
SetPosition(hero, 0, 0)
NewSpriteRegion(hero, 1, 0, 0, -5, -5, 5, -5, 5, 5, -5, 5)

function Zone(name, number, x, active)
  NewLayerRegion(name, "zone", number, scene, "main")
  for _, p in ipairs({{x - 2, -2}, {x + 2, -2}, {x + 2, 2}, {x - 2, 2}}) do
    LayerRegionAddPoint(scene, "main", name, p[1], p[2])
  end
  SetLayerRegionActive(scene, "main", name, active)
end
Zone("a_first_region_with_a_long_name", 1, 0, true)
Zone("b_inactive", 2, 0, false)
Zone("c_out_of_reach", 3, 100, true)
Zone("d_fourth_region_with_a_long_name", 4, 0, true)
Zone("e_deleted_ahead", 5, 0, true)
Zone("f_last", 6, 0, true)
ListenForCue(hero, "RegionCollision")

function A_RegionCollision(id, name, kind, number)
  print(name, kind, number)
  if name == "a_first_region_with_a_long_name" then Zone("aa_added_by_a_handler", 7, 0, true) end
  if name == "d_fourth_region_with_a_long_name" then DeleteRegion(scene, "main", "e_deleted_ahead") end
end
