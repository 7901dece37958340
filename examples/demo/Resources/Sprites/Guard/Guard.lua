-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("Guard", "walk", 2, 64, 128, 32, 62, 0.25)
