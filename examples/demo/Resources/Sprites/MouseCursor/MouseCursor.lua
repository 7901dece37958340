-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("MouseCursor", "default", 1, 32, 32, 2, 2, 0)
AddAnimation("MouseCursor", "pointer", 1, 32, 32, 2, 2, 0)
