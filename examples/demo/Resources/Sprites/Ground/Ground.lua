-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("Ground", "grass", 1, 256, 128, 0, 0, 0)
