-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("Hills", "far", 1, 512, 256, 0, 0, 0)
