-- One animation per digit, each a single 16 x 24 frame (0.png to 9.png), the hotspot on the
-- top-left corner.
for digit = 0, 9 do
  AddAnimation("Digits", digit, 1, 16, 24, 0, 0)
end
