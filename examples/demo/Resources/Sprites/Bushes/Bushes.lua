-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("Bushes", "near", 1, 192, 96, 0, 96, 0)
