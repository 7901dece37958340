-- One 32 x 32 frame; the hotspot is the frame's top-left corner, as LÖVE draws an image.
AddAnimation("Bunny", "a", 1, 32, 32, 0, 0, 1)
