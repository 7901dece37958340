#pragma once
// Convex collision regions in scene coordinates.
//
// Conventions:
// - Scene coordinates: x grows to the right, y downward. z is carried and takes part in no test.
// - Winding: corners listed clockwise as seen on the screen give edge normals that point into the
//   polygon; counter-clockwise corners give outward normals. Contact normals inherit the direction.
// - Axis k belongs to the edge that ends at point k (from point k-1, and for k = 0 from the last
//   point). A zero-length edge has the normal (0, 0) and the interval [0, 0], which separates
//   nothing.
// - A region is usable from its third point on. With fewer points it is not moved, not drawn,
//   contains no point and collides with nothing.
// - Boundary of ContainsPoint (even-odd crossing): of the square (0,0) (10,0) (10,10) (0,10) the
//   edges x = 10 and y = 0 answer inside, the edges x = 0 and y = 10 outside, and a corner is
//   inside only where both its edges are.
// - Collides counts touching as overlap: a shared edge or a shared corner collides.
// - Angles are radians; a positive angle turns clockwise on the screen.
#include "common/DebugView.h"
#include "common/Vector.h"
#include "platform/Device.h"

#include <string>
#include <vector>

struct Vector2 {
    float x = 0;
    float y = 0;
};

inline bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
// A zero (or non-finite) vector normalises to (0, 0), never NaN.
Vector2 Normalize(Vector2 v);

// The unit normal of one edge and the interval of the region's points projected onto it.
struct RegionAxis {
    Vector2 normal;
    float min = 0;
    float max = 0;
};

// Touching circles overlap. z is ignored.
bool CirclesOverlap(Vector centreA, float radiusA, Vector centreB, float radiusB);
// Strict: boxes that only touch do not overlap. z is ignored.
bool BoxesOverlap(Vector centreA, float halfWidthA, float halfHeightA, Vector centreB, float halfWidthB,
                  float halfHeightB);

class Region {
public:
    // Inactive, no points, angle 0, scale 1.
    Region(std::string name, std::string type, int ownerId, int number);
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // Points describe the shape at angle 0 and scale 1. From the third point on every point
    // recomputes box, centre (the middle of the box), radius and axes, and makes the points as
    // they stand the shape that later turns and scales rebuild from (angle 0, scale 1 again).
    void AddPoint(Vector point);
    // Places the centre exactly on `centre` and carries the shape along; with fewer than 3
    // points, or where a point would leave the float range, nothing happens.
    void Move(Vector centre);

    // Following an owning sprite. The pivot is centre - pivotOffset (the sprite's hotspot when the
    // offset is its region offset). The points are rebuilt from the shape at the new angle and
    // scale, so a region scaled to 0 recovers its shape when scaled up again. The centre stays;
    // box, radius and axes are refreshed from the new points.
    void RotateAndScale(float scaleChange, float angleChangeRadians, Vector pivotOffset);
    void Rescale(float scaleChange, Vector pivotOffset);
    void RotatePoints(float angleChangeRadians, Vector pivotOffset);

    bool ContainsPoint(float x, float y) const;
    void SetActive(bool on);
    // Outline (green when active, grey when not) and edge normals (yellow), untextured, at the
    // view's origin. Nothing for a region farther than 5/3 of the view width plus its radius from
    // the camera centre.
    void DrawDebug(const DebugView& view);

    // Overlap of this region and `other`. When both outputs are given and the regions overlap,
    // the contact is searched on other's outline: `point` gets the last crossing of other's edges
    // (outermost) with this region's edges and is left unwritten when no edges cross; `normal`
    // gets the unit sum of other's edge normals over all crossings, (0, 0) when none cross or
    // they cancel. Nothing is written when the regions do not overlap.
    bool Collides(const Region& other, Vector2* normal = nullptr, Vector2* point = nullptr) const;

    // Counts every change of any region's points, place or active flag, so a collision pass can
    // tell whether a handler changed what it has sorted into its grid.
    static unsigned changes;

    std::string name;  // "Boundary" for a sprite region; the key in its layer otherwise
    std::string type;  // script-given tag; "Boundary" for a sprite region
    int ownerId = 0;   // scene id of a layer region, object id of a sprite region
    bool active = false;
    int number = 0;  // script-given, carried by the queries and the collision cues
    // Box, centre and radius are valid from the third point on. The box and the radius always
    // cover the current points, so the pre-test of Collides never rejects a pair that the
    // separating-axis test would find. The centre is the anchor that Move places; after a turn
    // about a pivot other than the centre it need not be the middle of the box.
    Vector boxMin;
    Vector boxMax;
    Vector centre;
    float radius = 0;  // about the centre
    std::vector<Vector> points;
    std::vector<RegionAxis> axes;  // one per point
    float angle = 0;               // radians, last applied by the owning sprite
    float scale = 1;               // last applied by the owning sprite

private:
    // Centre := middle of the box; shape := the points relative to it.
    void ComputeBounds();
    void ComputeAxes();
    // Box from the current points.
    void FitBox();
    // To the box corner farthest from the centre, so the circle covers every point.
    void FitRadius();
    void Rebuild(Vector pivotOffset);
    // True when none of `axes` separates `points`.
    static bool Overlaps(const std::vector<RegionAxis>& axes, const std::vector<Vector>& points);
    static void FindContact(const Region& a, const Region& b, Vector2& normal, Vector2& point);

    std::vector<Vector> shape_;                    // relative to the centre, at angle 0 and scale 1
    std::vector<platform::ScreenVertex> outline_;  // point count + 1; sized when points change
};
