-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("Gem", "spin", 4, 32, 128, 16, 16, 0.15)
