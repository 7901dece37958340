-- One animation: two 32 x 32 frames stacked in a 32 x 64 strip, the hotspot on the feet in the
-- middle of the frame, each frame shown for 0.2 seconds.
AddAnimation("Hero", "walk", 2, 32, 64, 16, 31, 0.2)
