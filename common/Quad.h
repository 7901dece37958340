#pragma once
// Quads of screen vertices in fan order: top-left, top-right, bottom-right, bottom-left.
#include "common/Color.h"
#include "platform/Device.h"

// Stores the 0-255 colour and writes its packed value into the four vertices.
inline void TintQuad(platform::ScreenVertex (&quad)[4], float (&stored)[4], float r, float g, float b, float a) {
    stored[0] = r;
    stored[1] = g;
    stored[2] = b;
    stored[3] = a;
    const uint32_t packed = PackColor(r, g, b, a);
    for (platform::ScreenVertex& vertex : quad) vertex.color = packed;
}

// Puts the corners of the quad on a rectangle.
inline void PlaceRect(platform::ScreenVertex (&quad)[4], float left, float top, float right, float bottom) {
    quad[0].x = left;
    quad[0].y = top;
    quad[1].x = right;
    quad[1].y = top;
    quad[2].x = right;
    quad[2].y = bottom;
    quad[3].x = left;
    quad[3].y = bottom;
}
