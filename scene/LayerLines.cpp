/*
 * Keeps coloured lines in a map by name and draws each as one untextured segment. Callers change a
 * line in place through the pointer from Find, and the next Draw shows it, as nothing is cached.
 * The view origin is subtracted only while drawing, so stored points stay independent of the
 * camera.
 */
#include "scene/LayerLines.h"

#include "common/Color.h"
#include "platform/Device.h"

#include <cstdint>

// emplace leaves an existing entry untouched, so replacing a line takes a Remove first.
void LayerLines::Add(const std::string& name, const LayerLine& line) { lines.emplace(name, line); }

void LayerLine::ChangePoints(const std::vector<Vector>& moved) {
    for (size_t index = 0; index < moved.size() && index < points.size(); ++index) {
        points[index].x = moved[index].x;
        points[index].y = moved[index].y;
    }
}

void LayerLine::ChangeEnd(Vector end) {
    if (!points.empty()) points.back() = end;
}

LayerLine* LayerLines::Find(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    const auto found = lines.find(*name);
    // Map nodes do not move: the pointer outlives other Adds and Removes, until this line itself
    // is removed or the map cleared.
    return found == lines.end() ? nullptr : &found->second;
}

void LayerLines::Remove(const std::string& name) { lines.erase(name); }

void LayerLines::Clear() { lines.clear(); }

void LayerLines::Draw(Vector viewOrigin) const {
    if (lines.empty()) return;
    // Otherwise the lines take the colours of the last texture bound.
    platform::device::SetTexture(nullptr);
    for (const auto& [name, line] : lines) {
        if (line.points.size() < 2) continue;
        const uint32_t color = PackUnitColor(line.red, line.green, line.blue, line.alpha);
        const Vector from = line.points[0] - viewOrigin;
        const Vector to = line.points[1] - viewOrigin;
        const platform::ScreenVertex segment[2] = {
            {from.x, from.y, 0, 1, color, 0, 0},
            {to.x, to.y, 0, 1, color, 0, 0},
        };
        platform::device::DrawPrimitive(platform::PrimitiveType::LineStrip, 1, segment);
    }
}
