#pragma once
// The built-in control texture: a DDS image of 256 x 256 pixels (red in the lowest byte, alpha in
// the highest) drawn by tools/MakeControlSkin and embedded by the build. Its artwork lies at the
// rectangles of the default elements.
#include <cstddef>
#include <cstdint>

extern const uint8_t kControlSkinDds[];
extern const size_t kControlSkinDdsSize;
