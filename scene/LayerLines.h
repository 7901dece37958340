#pragma once
// The named coloured lines of one layer: guides, beams, ropes. Points are in the layer's scene
// units and move with its view; the layer draws them last, over everything else it holds.
#include "common/Vector.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct LayerLine {
    // Unit values, clamped to 0-1 only when drawn.
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    // The count is fixed when the line is made; z stays 0.
    std::vector<Vector> points;
    // Kept with the line but not drawn: lines are one pixel wide.
    float width = 0;

    // Moves the first points to these; the number of points is fixed, so extra ones are passed over.
    void ChangePoints(const std::vector<Vector>& moved);
    // Moves the last point; nothing for a line without points.
    void ChangeEnd(Vector end);
};

class LayerLines {
public:
    // A name already in use keeps its line as it is: colour, width and points.
    void Add(const std::string& name, const LayerLine& line);
    // Null for a name that names no line, or none given.
    LayerLine* Find(const std::optional<std::string>& name);
    void Remove(const std::string& name);
    void Clear();
    // Untextured, in name order, at the layer's view origin (only x and y are read). Only the
    // segment between the first two points of a line is drawn; the later points stay stored and
    // can be changed, and a line of fewer than two points is not drawn at all.
    void Draw(Vector viewOrigin) const;

    std::map<std::string, LayerLine> lines;
};
