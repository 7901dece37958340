#pragma once
#include <map>
#include <string>
#include <vector>

// One animation of a sprite definition. The image Resources\Sprites\<sprite>\<animation>.png
// holds its frames stacked vertically, top to bottom.
struct SpriteDef {
    int frames = 0;
    float width = 0;     // frame width: the width of the image
    float height = 0;    // height of the whole strip, all frames together
    float hotspotX = 0;  // the sprite's feet, from the frame's top-left corner
    float hotspotY = 0;
    std::vector<float> delays;  // seconds each frame is shown; a short list repeats its last value
};

// Sprite name -> animation name -> definition, both ordered byte-wise: a sprite starts with the
// animation whose name comes first.
using SpriteDefinitions = std::map<std::string, std::map<std::string, SpriteDef>>;
