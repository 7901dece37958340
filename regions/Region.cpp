/*
 * Builds and poses convex polygons and tests them against points and against one another. AddPoint
 * grows the outline and, from the third point on, keeps a copy of it relative to the centre;
 * Rebuild derives turned and scaled poses from that copy, while Move shifts the present points.
 * All three refresh the edge axes, because Collides reads the stored box, radius and axes and
 * recomputes none of them. Collides runs a cheap circle and box test first, then the
 * separating-axis test in both directions, and only then looks for edge crossings.
 */
#include "regions/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr uint32_t kActiveColour = 0xFF00FF00;
constexpr uint32_t kInactiveColour = 0xFF969696;
constexpr uint32_t kNormalColour = 0xFFFFFF00;
constexpr float kNormalTickLength = 10.0f;

bool IsFinite(Vector v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Dot product in the plane. With a unit normal the result is a distance in scene units, so
// intervals from different regions can be compared directly.
float Project(Vector2 normal, Vector p) { return p.x * normal.x + p.y * normal.y; }

platform::ScreenVertex ScreenPoint(float x, float y, uint32_t colour) {
    platform::ScreenVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.color = colour;
    return vertex;
}

}  // namespace

Vector2 Normalize(Vector2 v) {
    // In double, so that huge finite vectors keep their direction instead of overflowing.
    const double length = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
    // The negated comparison catches NaN as well as zero. Otherwise (3, 4) has length 5 and gives
    // (0.6, 0.8).
    if (!(length > 0) || !std::isfinite(length)) return {};
    return {static_cast<float>(v.x / length), static_cast<float>(v.y / length)};
}

// Compares squares to avoid a root: radii 3 and 2 with centres 5 apart give 25 <= 25, an overlap.
bool CirclesOverlap(Vector centreA, float radiusA, Vector centreB, float radiusB) {
    const float dx = centreA.x - centreB.x;
    const float dy = centreA.y - centreB.y;
    const float reach = radiusA + radiusB;
    return dx * dx + dy * dy <= reach * reach;
}

bool BoxesOverlap(Vector centreA, float halfWidthA, float halfHeightA, Vector centreB, float halfWidthB,
                  float halfHeightB) {
    return std::fabs(centreA.x - centreB.x) < halfWidthA + halfWidthB &&
           std::fabs(centreA.y - centreB.y) < halfHeightA + halfHeightB;
}

unsigned Region::changes = 0;

Region::Region(std::string name, std::string type, int ownerId, int number)
    : name(std::move(name)), type(std::move(type)), ownerId(ownerId), number(number) {}

// A non-finite corner would make the separating-axis comparisons false, and a region whose
// comparisons are all false overlaps everything; such a point is not taken.
void Region::AddPoint(Vector point) {
    if (!IsFinite(point)) return;
    ++changes;
    points.push_back(point);
    if (points.size() < 3) return;
    ComputeBounds();
    ComputeAxes();
    // The shape was just taken from the points as they stand, so an earlier turn or scale is
    // already in it; keeping the old values would make the next Rebuild apply them twice.
    angle = 0;
    scale = 1;
    // The extra vertex closes the outline. DrawDebug writes by index without resizing, so this
    // size must follow the point count.
    outline_.resize(points.size() + 1);
}

// The order matters: the centre needs the box, and both the radius and the shape need the centre.
// Corners (0,0) and (10,10) give centre (5,5), radius about 7.07 and shape points (-5,-5) and
// (5,5).
void Region::ComputeBounds() {
    FitBox();
    centre = {(boxMin.x + boxMax.x) * 0.5f, (boxMin.y + boxMax.y) * 0.5f, 0};
    FitRadius();
    shape_.clear();
    for (const Vector& p : points) shape_.push_back(p - centre);
}

void Region::FitBox() {
    constexpr float kLargest = std::numeric_limits<float>::max();
    boxMin = {kLargest, kLargest, 0};
    boxMax = {-kLargest, -kLargest, 0};
    for (const Vector& p : points) {
        boxMin.x = std::min(boxMin.x, p.x);
        boxMin.y = std::min(boxMin.y, p.y);
        boxMax.x = std::max(boxMax.x, p.x);
        boxMax.y = std::max(boxMax.y, p.y);
    }
}

// The centre may lie off the middle of the box, or even outside it, so the larger distance counts
// on each axis: a box from 0 to 10 with the centre at 2 gives max(2, 8) = 8.
void Region::FitRadius() {
    const float dx = std::max(centre.x - boxMin.x, boxMax.x - centre.x);
    const float dy = std::max(centre.y - boxMin.y, boxMax.y - centre.y);
    radius = std::sqrt(dx * dx + dy * dy);
}

void Region::ComputeAxes() {
    axes.clear();
    const size_t count = points.size();
    for (size_t k = 0; k < count; ++k) {
        // Adding count first keeps the unsigned index from wrapping at k = 0: with 4 points it
        // gives 3, the last one.
        const Vector& prev = points[(k + count - 1) % count];
        const Vector& cur = points[k];
        RegionAxis axis;
        // The edge direction (dx, dy) turned to (-dy, dx). The edge (0,0) to (10,0) gives (0, 1),
        // and the square below it projects onto that as [0, 10].
        axis.normal = Normalize(Vector2{prev.y - cur.y, cur.x - prev.x});
        axis.min = std::numeric_limits<float>::max();
        axis.max = -std::numeric_limits<float>::max();
        for (const Vector& p : points) {
            const float projection = Project(axis.normal, p);
            axis.min = std::min(axis.min, projection);
            axis.max = std::max(axis.max, projection);
        }
        axes.push_back(axis);
    }
}

void Region::Move(Vector target) {
    if (points.size() < 3 || !IsFinite(target)) return;
    const Vector d = target - centre;
    // The box covers every point, so this keeps a place near the float limit from overflowing one.
    if (!IsFinite(boxMin + d) || !IsFinite(boxMax + d)) return;
    ++changes;
    centre = target;
    boxMin += d;
    boxMax += d;
    for (Vector& p : points) p += d;
    // The normals survive a shift but their intervals do not. The radius and shape_ are relative
    // to the centre and stay valid.
    ComputeAxes();
}

// Both arguments are increments, not targets: a change of 0.5 applied twice takes scale 1 to 2.
void Region::RotateAndScale(float scaleChange, float angleChangeRadians, Vector pivotOffset) {
    scale += scaleChange;
    angle += angleChangeRadians;
    Rebuild(pivotOffset);
}

void Region::Rescale(float scaleChange, Vector pivotOffset) {
    scale += scaleChange;
    Rebuild(pivotOffset);
}

void Region::RotatePoints(float angleChangeRadians, Vector pivotOffset) {
    angle += angleChangeRadians;
    Rebuild(pivotOffset);
}

// From the shape rather than from the present points, so no ratio of scales is ever needed and
// no error accumulates from frame to frame. Points that would come out non-finite (a NaN or huge
// scale) are not taken: the region keeps its last good pose. A turning sprite rebuilds every
// frame, so the points are checked first and then written in place rather than into a new list.
void Region::Rebuild(Vector pivotOffset) {
    if (points.size() < 3) return;
    // Counted before the finiteness check, so a pose refused below still registers as a change.
    ++changes;
    const Vector pivot = centre - pivotOffset;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Adding pivotOffset makes a shape point relative to the pivot, so scale and turn both act
    // about it. With centre (100,50), offset (10,0), scale 2 and angle 0, shape point (5,0)
    // becomes (15,0), then (30,0), and lands at (120,50).
    const auto posed = [&](const Vector& shapePoint) {
        const Vector fromPivot = (shapePoint + pivotOffset) * scale;
        return Vector{pivot.x + fromPivot.x * c - fromPivot.y * s, pivot.y + fromPivot.x * s + fromPivot.y * c,
                      shapePoint.z + centre.z};
    };
    for (const Vector& shapePoint : shape_)
        if (!IsFinite(posed(shapePoint))) return;
    for (size_t k = 0; k < shape_.size(); ++k) points[k] = posed(shape_[k]);
    // Not ComputeBounds, which would move the centre and overwrite the unturned shape with this
    // pose. The box comes first because the radius is measured from it.
    FitBox();
    FitRadius();
    ComputeAxes();
}

// Counts the edges below the point on the screen; an odd count means inside. For (5,5) in the
// square (0,0) to (10,10), only the bottom edge counts.
bool Region::ContainsPoint(float px, float py) const {
    if (points.size() < 3) return false;
    bool inside = false;
    const Vector* prev = &points.back();
    for (const Vector& cur : points) {
        const bool curIsLeft = cur.x <= prev->x;
        const Vector& p1 = curIsLeft ? cur : *prev;
        const Vector& p2 = curIsLeft ? *prev : cur;
        // The first test accepts px above the smaller x and up to the larger, so a corner shared
        // by two edges is not counted twice and vertical edges drop out. The second asks whether
        // the edge's y at px exceeds py, multiplied out to avoid a division.
        if ((cur.x < px) == (px <= prev->x) && (p2.y - p1.y) * (px - p1.x) > (p2.x - p1.x) * (py - p1.y)) {
            inside = !inside;
        }
        prev = &cur;
    }
    return inside;
}

// Counts as a change even when the flag already had this value. Collides and ContainsPoint do not
// look at the flag.
void Region::SetActive(bool on) {
    ++changes;
    active = on;
}

void Region::DrawDebug(const DebugView& view) {
    if (points.size() < 3) return;
    const float dx = view.cameraCentre.x - centre.x;
    const float dy = view.cameraCentre.y - centre.y;
    const float reach = view.viewWidth * 5.0f * 0.33333334f + radius;
    if (dx * dx + dy * dy > reach * reach) return;

    const Vector origin = view.origin;
    const uint32_t colour = active ? kActiveColour : kInactiveColour;
    const size_t count = points.size();
    for (size_t k = 0; k < count; ++k) {
        outline_[k] = ScreenPoint(points[k].x - origin.x, points[k].y - origin.y, colour);
    }
    outline_[count] = outline_[0];
    // Untextured, or the lines would take the colour of whatever texture was bound last.
    platform::device::SetTexture(nullptr);
    // The count is of lines, not vertices: four corners make 4 lines from 5 vertices.
    platform::device::DrawPrimitive(platform::PrimitiveType::LineStrip, static_cast<unsigned>(count), outline_.data());

    for (size_t k = 0; k < count; ++k) {
        const size_t k1 = (k + 1) % count;
        // The edge from k to k1 ends at k1, so its normal is stored there.
        const Vector2 normal = axes[k1].normal;
        const float mx = (points[k].x + points[k1].x) * 0.5f - origin.x;
        const float my = (points[k].y + points[k1].y) * 0.5f - origin.y;
        const platform::ScreenVertex tick[2] = {
            ScreenPoint(mx, my, kNormalColour),
            ScreenPoint(mx + kNormalTickLength * normal.x, my + kNormalTickLength * normal.y, kNormalColour)};
        platform::device::DrawPrimitive(platform::PrimitiveType::LineStrip, 1, tick);
    }
}

bool Region::Collides(const Region& other, Vector2* normal, Vector2* point) const {
    if (points.size() < 3 || other.points.size() < 3) return false;
    const Vector middle = (boxMin + boxMax) * 0.5f;
    const Vector otherMiddle = (other.boxMin + other.boxMax) * 0.5f;
    // A pair is dropped only if both tests fail. Two squares 10 wide, side by side, fail the
    // strict box test (10 < 10) but pass the circle test (10 <= 14.14), so touching regions still
    // reach the exact test.
    const bool near = CirclesOverlap(centre, radius, other.centre, other.radius) ||
                      BoxesOverlap(middle, (boxMax.x - boxMin.x) * 0.5f, (boxMax.y - boxMin.y) * 0.5f, otherMiddle,
                                   (other.boxMax.x - other.boxMin.x) * 0.5f, (other.boxMax.y - other.boxMin.y) * 0.5f);
    if (!near) return false;
    // Both directions are needed, since a gap may show only along an edge normal of one of the two
    // regions.
    if (!Overlaps(other.axes, points) || !Overlaps(axes, other.points)) return false;
    if (normal && point) FindContact(other, *this, *normal, *point);
    return true;
}

// Projections that only touch count as overlap.
bool Region::Overlaps(const std::vector<RegionAxis>& axes, const std::vector<Vector>& points) {
    for (const RegionAxis& axis : axes) {
        float low = std::numeric_limits<float>::max();
        float high = -std::numeric_limits<float>::max();
        for (const Vector& p : points) {
            const float projection = Project(axis.normal, p);
            low = std::min(low, projection);
            high = std::max(high, projection);
        }
        // Against the interval [0, 10], points spanning [10, 20] are not separated, while [10.5,
        // 20] are. One separating axis settles the answer.
        if (high < axis.min || low > axis.max) return false;
    }
    return true;
}

// Every edge of a against every edge of b; a crossing at an end point counts.
void Region::FindContact(const Region& a, const Region& b, Vector2& normal, Vector2& point) {
    Vector2 sum;
    const size_t na = a.points.size();
    const size_t nb = b.points.size();
    for (size_t i = 0; i < na; ++i) {
        const Vector& p = a.points[i];
        const Vector dA = a.points[(i + 1) % na] - p;
        for (size_t j = 0; j < nb; ++j) {
            const Vector& q = b.points[j];
            const Vector dB = b.points[(j + 1) % nb] - q;
            // Solves p + t * dA = q + u * dB. Edge (0,0) to (10,0) against (5,-5) to (5,5) gives
            // det 100 and t = u = 0.5, so they cross at (5,0).
            const float det = dB.y * dA.x - dB.x * dA.y;
            if (det == 0) continue;  // parallel or collinear: no single crossing
            const float t = ((p.y - q.y) * dB.x - (p.x - q.x) * dB.y) / det;
            const float u = ((p.y - q.y) * dA.x - (p.x - q.x) * dA.y) / det;
            // Written so that a NaN from an overflowing det is no crossing.
            if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) continue;
            point = {p.x + t * dA.x, p.y + t * dA.y};
            const Vector2 edgeNormal = a.axes[(i + 1) % na].normal;
            // Summing blends the edges that are crossed: normals (0,1) and (-1,0) end as about
            // (-0.71, 0.71). A crossing at a corner of either region can add more than one term.
            sum.x += edgeNormal.x;
            sum.y += edgeNormal.y;
        }
    }
    normal = Normalize(sum);
}
