-- Written by tools/make_demo_art; the images beside it come from the same run.
AddAnimation("Sky", "day", 1, 800, 600, 0, 0, 0)
