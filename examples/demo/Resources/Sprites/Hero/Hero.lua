-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("Hero", "idle", 2, 64, 128, 32, 62, 0.5)
AddAnimation("Hero", "walk", 4, 64, 256, 32, 62, 0.12)
