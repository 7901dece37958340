#pragma once
#include "common/Vector.h"

// What the debug outlines and marks of a layer need to know of the view they are drawn in.
struct DebugView {
    Vector cameraCentre;  // scene units; far regions are passed over
    float viewWidth = 0;
    Vector origin;  // the layer's view origin, subtracted from every scene point
};
