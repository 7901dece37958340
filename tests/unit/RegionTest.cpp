/*
 * Builds regions from corner lists and checks what is derived from them: box, centre, radius and
 * one axis per edge. On that base it tests point containment, collision between pairs with the
 * contact normal and point, and turning and scaling about a pivot. The last tests let a sprite
 * drive its region and read the debug drawing back from a captured frame. Screen coordinates are
 * used throughout, with y growing downward, so the winding of the corners decides whether the
 * normals point inward or outward.
 */
#include "regions/Region.h"

#include "DeviceFixture.h"
#include "scene/Camera.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = std::numbers::pi_v<float>;
// Preset into output arguments. If it is still there after a call, the call did not write that
// output.
const Vector2 kUntouched{-99, -99};

// Corners go in one at a time through AddPoint, which may refuse one, so the region can end up
// with fewer points than the list has.
std::unique_ptr<Region> MakeRegion(const std::vector<Vector>& corners) {
    auto region = std::make_unique<Region>("r", "t", 1, 7);
    for (const Vector& corner : corners) region->AddPoint(corner);
    return region;
}

// Clockwise on the screen, so the normals point inward.
const std::vector<Vector> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
}

// The size is asserted first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, and the calling test goes on. Only x and y are compared.
void ExpectPoints(const Region& region, const std::vector<Vector>& expected) {
    ASSERT_EQ(region.points.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(region.points[k].x, expected[k].x, 1e-4);
        EXPECT_NEAR(region.points[k].y, expected[k].y, 1e-4);
    }
}

TEST(RegionGeometry, BoundsAndAxes) {
    struct Case {
        const char* name;
        std::vector<Vector> corners;
        Vector boxMin, boxMax, centre;
        float radius;
        // Axis k belongs to the edge that ends at corner k, so axis 0 is the closing edge from the
        // last corner to the first. The normal of an edge (dx, dy) is (-dy, dx) at unit length: in
        // the clockwise square the closing edge (0, -10) gives (1, 0). Min and max bound the
        // projections of all corners onto that normal.
        std::vector<RegionAxis> axes;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"clockwise square: inward normals",
         kSquare,
         {0, 0},
         {10, 10},
         {5, 5},
         7.0710678f,
         {{{1, 0}, 0, 10}, {{0, 1}, 0, 10}, {{-1, 0}, -10, 0}, {{0, -1}, -10, 0}}},
        {"counter-clockwise square: outward normals",
         {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
         {0, 0},
         {10, 10},
         {5, 5},
         7.0710678f,
         {{{0, -1}, -10, 0}, {{-1, 0}, -10, 0}, {{0, 1}, 0, 10}, {{1, 0}, 0, 10}}},
        {"all coordinates negative",
         {{-20, -20}, {-10, -20}, {-10, -10}},
         {-20, -20},
         {-10, -10},
         {-15, -15},
         7.0710678f,
         {{{h, -h}, 0, 7.0710678f}, {{0, 1}, -20, -10}, {{-1, 0}, 10, 20}}},
        {"a zero-length edge has a zero normal and an empty interval",
         {{0, 0}, {10, 0}, {10, 0}, {0, 10}},
         {0, 0},
         {10, 10},
         {5, 5},
         7.0710678f,
         {{{1, 0}, 0, 10}, {{0, 1}, 0, 10}, {{0, 0}, 0, 0}, {{-h, -h}, -7.0710678f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto region = MakeRegion(c.corners);
        EXPECT_EQ(region->boxMin, c.boxMin);
        EXPECT_EQ(region->boxMax, c.boxMax);
        EXPECT_EQ(region->centre, c.centre);
        EXPECT_NEAR(region->radius, c.radius, 1e-5);
        ASSERT_EQ(region->axes.size(), c.axes.size());
        for (size_t k = 0; k < c.axes.size(); ++k) {
            SCOPED_TRACE(k);
            ExpectNear(region->axes[k].normal, c.axes[k].normal);
            EXPECT_NEAR(region->axes[k].min, c.axes[k].min, 1e-5);
            EXPECT_NEAR(region->axes[k].max, c.axes[k].max, 1e-5);
        }
    }
}

TEST(RegionGeometry, NormalizeHasAnAnswerForEveryVector) {
    // The square of the largest float overflows, so a plain x * x + y * y would not give the
    // diagonal (h, h) here. Zero, NaN and infinite input come back as the zero vector, which keeps
    // NaN out of the axes.
    const float h = std::sqrt(0.5f);
    const float huge = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        Vector2 in, out;
    } cases[] = {
        {{3, -4}, {0.6f, -0.8f}}, {{0, 0}, {0, 0}}, {{huge, huge}, {h, h}}, {{kNaN, 1}, {0, 0}}, {{inf, 0}, {0, 0}}};
    for (const auto& c : cases) ExpectNear(Normalize(c.in), c.out);
}

TEST(RegionGeometry, PreTestsTouchingRules) {
    EXPECT_TRUE(CirclesOverlap({0, 0}, 5, {10, 0}, 5));  // touching circles overlap
    EXPECT_FALSE(CirclesOverlap({0, 0}, 5, {10.1f, 0}, 5));
    // The two numbers after each centre are half extents: at distance 10 the halves 5 + 5 just
    // touch, and at 9.9 they overlap.
    EXPECT_FALSE(BoxesOverlap({0, 0}, 5, 5, {10, 0}, 5, 5));  // touching boxes do not
    EXPECT_TRUE(BoxesOverlap({0, 0}, 5, 5, {9.9f, 0}, 5, 5));
    EXPECT_FALSE(BoxesOverlap({0, 0}, 5, 5, {0, 10}, 5, 5));
}

TEST(RegionGeometry, MovePlacesTheCentreAndCarriesTheShape) {
    const auto region = MakeRegion(kSquare);
    // Move takes the new place of the centre, not a distance. The centre was (5, 5), so every
    // corner shifts by (95, 45), and the box and axis intervals must shift with it.
    region->Move({100, 50, 0});
    EXPECT_EQ(region->centre, (Vector{100, 50, 0}));
    ExpectPoints(*region, {{95, 45}, {105, 45}, {105, 55}, {95, 55}});
    EXPECT_EQ(region->boxMin, (Vector{95, 45, 0}));
    EXPECT_EQ(region->axes[0].min, 95);
    EXPECT_EQ(region->axes[0].max, 105);

    region->Move({kNaN, 0, 0});  // a region never takes a NaN place: it would overlap everything
    EXPECT_EQ(region->centre, (Vector{100, 50, 0}));
}

TEST(RegionGeometry, ContainsPointOnAndAroundTheSquare) {
    const auto square = MakeRegion(kSquare);
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {5, 5, true},   {10, 5, true},  {5, 0, true},                     // edges x = 10 and y = 0 count as inside
        {0, 5, false},  {5, 10, false},                                   // edges x = 0 and y = 10 do not
        {10, 0, true},  {0, 0, false},  {10, 10, false}, {0, 10, false},  // a corner only with both edges
        {-1, 5, false}, {11, 5, false}, {5, -1, false},  {5, 11, false}, {kNaN, 5, false}, {5, kNaN, false},
    };
    // Each pair of opposite edges has one that counts and one that does not, so squares laid side
    // by side do not both claim a point on their common edge.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(square->ContainsPoint(c.x, c.y), c.inside);
    }
}

TEST(RegionGeometry, FewerThanThreePointsIsNoRegionYet) {
    const auto pair = MakeRegion({{0, 0}, {10, 10}});
    const auto square = MakeRegion(kSquare);
    EXPECT_TRUE(pair->axes.empty());
    EXPECT_FALSE(pair->ContainsPoint(5, 5));
    pair->Move({100, 100, 0});
    ExpectPoints(*pair, {{0, 0}, {10, 10}});
    // Both directions are tried because either side of the call may be the unfinished region. Each
    // must report no collision and leave both outputs alone.
    for (const bool pairIsThis : {true, false}) {
        Vector2 normal = kUntouched;
        Vector2 point = kUntouched;
        const Region& self = pairIsThis ? *pair : *square;
        const Region& other = pairIsThis ? *square : *pair;
        EXPECT_FALSE(self.Collides(other, &normal, &point));
        EXPECT_EQ(normal, kUntouched);
        EXPECT_EQ(point, kUntouched);
    }
    const auto nan = MakeRegion({{0, 0}, {kNaN, 0}, {10, 10}});
    EXPECT_EQ(nan->points.size(), 2u);  // the NaN corner was not taken
}

TEST(RegionCollision, PairsWithTheSquare) {
    struct Case {
        const char* name;
        std::vector<Vector> other;
        bool collides;
        // The normal is the unit sum of the inward normals of the other region's crossing edges.
        // In the corner overlap, its top edge adds (0, 1) and its left edge (1, 0), giving (h, h).
        // In the double crossing, (1, 0) and (-1, 0) cancel to zero, yet the crossing (3, 0) is
        // still reported as the point.
        Vector2 normal, point;  // kUntouched: not written
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"corner overlap", {{5, 5}, {15, 5}, {15, 15}, {5, 15}}, true, {h, h}, {5, 10}},
        {"wholly inside: no crossing, no point", {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, true, {0, 0}, kUntouched},
        {"wholly around", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, true, {0, 0}, kUntouched},
        {"crossing one edge twice: the normals cancel", {{3, -5}, {7, -5}, {7, 5}, {3, 5}}, true, {0, 0}, {3, 0}},
        {"shared edge touches", {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, true, {1, 0}, {10, 10}},
        {"shared corner touches", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true, {h, h}, {10, 10}},
        {"separated on x", {{11, 0}, {21, 0}, {21, 10}, {11, 10}}, false, kUntouched, kUntouched},
        {"separated only on a diagonal axis", {{10, 16}, {16, 10}, {16, 16}}, false, kUntouched, kUntouched},
    };
    // Intervals that only touch count as overlapping, so shared edges and corners collide. The
    // diagonal case therefore touches on x and y, and only the triangle's slanted edge separates
    // the pair: the square reaches x + y = 20 and the triangle starts at 26.
    const auto square = MakeRegion(kSquare);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto other = MakeRegion(c.other);
        Vector2 normal = kUntouched;
        Vector2 point = kUntouched;
        EXPECT_EQ(square->Collides(*other, &normal, &point), c.collides);
        ExpectNear(normal, c.normal);
        ExpectNear(point, c.point);
        // Without outputs the answer must be the same, so the contact search cannot influence the
        // result.
        EXPECT_EQ(square->Collides(*other), c.collides);
    }
}

// The contact lies on the other region's outline and its normal is built from the other's edges.
TEST(RegionCollision, ContactBelongsToTheOtherRegion) {
    const auto square = MakeRegion(kSquare);
    const auto other = MakeRegion({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    Vector2 normal;
    Vector2 point;
    // The mirror of the corner overlap above: now the square's right and bottom edges are crossed,
    // and their inward normals (-1, 0) and (0, -1) give (-h, -h). The point is the same from
    // either side.
    ASSERT_TRUE(other->Collides(*square, &normal, &point));
    const float h = std::sqrt(0.5f);
    ExpectNear(normal, {-h, -h});
    ExpectNear(point, {5, 10});

    // The contact is searched only when both outputs are asked for.
    Vector2 alone = kUntouched;
    EXPECT_TRUE(square->Collides(*other, &alone, nullptr));
    EXPECT_EQ(alone, kUntouched);
}

// A square of side 20 about (100, 100), scaled by 3 and turned by 45 degrees about its centre: a
// diamond reaching 42.4 from the centre along the axes. The bounds of the unturned square would
// reject a small region well inside the diamond's tip.
TEST(RegionCollision, TurnedAndScaledRegionFindsARegionInsideIt) {
    const auto big = MakeRegion({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
    big->Move({100, 100, 0});
    // The first argument is added to the scale, so 1 + 2 gives 3. The half diagonal 14.14 becomes
    // 42.4, while the unturned scaled square would end at x = 130, short of the small region at
    // 134.
    big->RotateAndScale(2, kPi / 4, {});
    const auto small = MakeRegion({{134, 99}, {136, 99}, {136, 101}, {134, 101}});

    EXPECT_TRUE(big->Collides(*small));
    EXPECT_TRUE(small->Collides(*big));
    EXPECT_TRUE(big->ContainsPoint(135, 100));
    EXPECT_FALSE(big->ContainsPoint(129, 129));  // a corner of the unturned scaled square
    EXPECT_EQ(big->centre, (Vector{100, 100, 0}));
}

TEST(RegionTransform, TurnsAndScalesAboutThePivot) {
    struct Case {
        const char* name;
        float scaleChange, angleChange;
        // The pivot is the centre minus this offset: {0, 10, 0} with the centre (100, 100) gives
        // (100, 90). Doubling takes the corner (110, 110), which lies (10, 20) from that pivot, to
        // (120, 130). A quarter turn maps (x, y) to (-y, x), clockwise on the screen.
        Vector offset;
        std::vector<Vector> expected;
    };
    // The square of side 20 about (100, 100).
    const Case cases[] = {
        {"quarter turn about the centre", 0, kPi / 2, {}, {{110, 90}, {110, 110}, {90, 110}, {90, 90}}},
        {"double about the centre", 1, 0, {}, {{80, 80}, {120, 80}, {120, 120}, {80, 120}}},
        {"double about a pivot 10 above", 1, 0, {0, 10, 0}, {{80, 90}, {120, 90}, {120, 130}, {80, 130}}},
        {"quarter turn about a pivot 10 above", 0, kPi / 2, {0, 10, 0}, {{100, 80}, {100, 100}, {80, 100}, {80, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto region = MakeRegion({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
        region->Move({100, 100, 0});
        const float radius = region->radius;
        region->RotateAndScale(c.scaleChange, c.angleChange, c.offset);
        ExpectPoints(*region, c.expected);
        EXPECT_EQ(region->centre, (Vector{100, 100, 0}));  // the anchor stays
        // A turn about the centre alone must leave the radius as it was. Scaling changes the size,
        // and a pivot elsewhere moves the shape away from the anchor, so those cases are left out.
        if (c.scaleChange == 0 && c.offset == Vector{}) EXPECT_NEAR(region->radius, radius, 1e-4);
        region->Move({200, 200, 0});  // the shape follows the anchor as it stands
        EXPECT_NEAR(region->points[0].x, c.expected[0].x + 100, 1e-4);
    }
}

TEST(RegionTransform, RecoversFromScaleZeroAndBack) {
    const std::vector<Vector> original = {{90, 80}, {110, 80}, {110, 100}, {90, 100}};
    struct Case {
        const char* name;
        std::vector<float> scales;  // applied in turn with Rescale
        float angle;
    };
    const Case cases[] = {
        {"1, 2, 1", {2, 1}, 0},
        {"1, 0, 1", {0, 1}, 0},
        {"1, 0, 0.5, 1", {0, 0.5f, 1}, 0},
        {"turned, 0 and back", {0, 1}, kPi / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto region = MakeRegion(original);
        const Vector offset{0, -10, 0};  // pivot 10 below the centre
        region->RotatePoints(c.angle, offset);
        for (const float s : c.scales) {
            // Rescale takes a change, not a target, hence the difference from the present scale.
            // Once at 0 the points coincide and hold no shape, so growing back cannot work by
            // multiplying them where they are.
            region->Rescale(s - region->scale, offset);
            if (s == 0) {
                for (const Vector& p : region->points) EXPECT_NEAR(p.y, 100, 1e-4) << "collapsed on the pivot";
                // With every edge of length zero the normals must be zero vectors rather than the
                // NaN of a division by zero.
                for (const RegionAxis& axis : region->axes) EXPECT_EQ(axis.normal, (Vector2{0, 0}));
            }
        }
        // Undoing the turn about the same offset must restore the original corners, which shows
        // that angle and scale are kept apart on the way through zero.
        region->RotatePoints(-c.angle, offset);
        ExpectPoints(*region, original);
        for (const RegionAxis& axis : region->axes) EXPECT_TRUE(std::isfinite(axis.normal.x));
    }
}

TEST(RegionTransform, NonFiniteScaleKeepsTheLastGoodPoints) {
    const auto region = MakeRegion(kSquare);
    // The change is added to the scale, so NaN or infinity would spread to every point if the
    // rebuild went ahead.
    region->Rescale(kNaN, {});
    ExpectPoints(*region, kSquare);
    region->Rescale(std::numeric_limits<float>::infinity(), {});
    ExpectPoints(*region, kSquare);
}

// A turning or scaling sprite rebuilds its region every frame: the points are rewritten where they
// are, not in a list allocated anew each time.
TEST(RegionTransform, RebuildKeepsThePointStorage) {
    const auto region = MakeRegion(kSquare);
    const Vector* storage = region->points.data();
    region->RotateAndScale(0.5f, kPi / 4, {0, 2, 0});
    EXPECT_EQ(region->points.data(), storage);
    // Shows that the points really were rewritten. Without it, a call that did nothing would also
    // keep the storage.
    EXPECT_NE(region->points[0], kSquare[0]);
}

// The sprite keeps its region on the hotspot plus the offset, and scales and turns it about the hotspot.
TEST(SpriteRegion, FollowsPositionScaleAndRotation) {
    Sprite sprite;
    Region region("Boundary", "Boundary", 5, 0);
    for (const Vector& p : std::vector<Vector>{{0, 0}, {20, 0}, {20, 20}, {0, 20}}) region.AddPoint(p);
    sprite.region = &region;
    sprite.regionOffset = {0, 10, 0};
    // Setting the position moves the region at once, without Update. The centre lands on the
    // hotspot plus the offset, (100, 110), so the square spans (90, 100) to (110, 120).
    sprite.SetPositionXY(100, 100);
    ExpectPoints(region, {{90, 100}, {110, 100}, {110, 120}, {90, 120}});

    sprite.scale = 2;
    // Scale and rotation are plain fields, so they reach the region only in Update. Doubling about
    // the hotspot (100, 100) keeps the top edge at y = 100 and moves the bottom edge from 120 to
    // 140.
    sprite.Update(0);
    ExpectPoints(region, {{80, 100}, {120, 100}, {120, 140}, {80, 140}});

    sprite.rotation = kPi;
    sprite.scale = 1;
    sprite.Update(0);
    // Half a turn about the hotspot carries the square from below it to above it, and the first
    // corner goes from (90, 100) to (110, 100).
    ExpectPoints(region, {{110, 100}, {90, 100}, {90, 80}, {110, 80}});

    sprite.rotation = 0;
    sprite.Update(0);
    sprite.SetPositionXY(0, 0);
    ExpectPoints(region, {{-10, 0}, {10, 0}, {10, 20}, {-10, 20}});
    // The region is declared after the sprite and so destroyed before it. Clearing the pointer
    // keeps the sprite from holding a dead region.
    sprite.region = nullptr;
}

// What a layer with this parallax hands its regions.
DebugView ViewOf(const Camera& camera, float parallax) {
    // The plain camera centre and view width serve the distance test, while the origin with the
    // parallax applied places the drawing on the screen.
    return DebugView{camera.centre, camera.viewWidth, camera.ViewOrigin(parallax, parallax)};
}

class RegionDebugDrawing : public DeviceFixture {
protected:
    // Pixels are stored row by row. The coordinates are not range checked, so the tests assert the
    // frame width first.
    static uint32_t Pixel(const platform::device::FrameImage& frame, int x, int y) {
        return frame.pixels[static_cast<size_t>(y) * frame.width + x];
    }
};

// Camera centre (400, 300) and parallax 0.5 give the view origin (-200, -150): the square
// (100, 100)-(140, 140) appears at (300, 250)-(340, 290). A texture bound before must not tint it.
TEST_F(RegionDebugDrawing, OutlineAndNormalsAtTheLayersOrigin) {
    namespace device = platform::device;
    const uint32_t background = 0xFF202020;
    const uint32_t black = 0xFF000000;
    const platform::Texture texture(1, 1, &black);
    Camera camera;
    camera.centre = {400, 300, 0};
    const struct {
        bool active;
        uint32_t outline;
    } cases[] = {{true, 0xFF00FF00}, {false, 0xFF969696}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        // Cleared on every pass, since the outline of the case before would otherwise remain in
        // the frame.
        device::Clear(background);
        SetEngineState();
        // Bound last before the drawing, so this black texture is the one in force unless
        // DrawDebug unbinds it.
        device::SetTexture(&texture);
        const auto region = MakeRegion({{100, 100}, {140, 100}, {140, 140}, {100, 140}});
        region->active = c.active;
        region->DrawDebug(ViewOf(camera, 0.5f));
        const device::FrameImage frame = device::CaptureFrame();
        ASSERT_EQ(frame.width, 800);
        EXPECT_EQ(Pixel(frame, 310, 250), c.outline);    // top edge
        EXPECT_EQ(Pixel(frame, 340, 280), c.outline);    // right edge
        EXPECT_EQ(Pixel(frame, 320, 255), 0xFFFFFF00u);  // the top edge's normal points inward (down)
        EXPECT_EQ(Pixel(frame, 320, 245), background);
        // The middle of the square stays empty: it is not filled, and the normals drawn from the
        // edges end before reaching it.
        EXPECT_EQ(Pixel(frame, 320, 270), background);
    }
}

// The distance test uses the camera centre without the parallax: with parallax 0 the square
// (100, 100)-(140, 140) sits at (500, 400) on the screen wherever the camera is, and is drawn only
// while the camera centre is within 5/3 of the view width plus the radius (1361.6) of its centre.
TEST_F(RegionDebugDrawing, FarOrUnfinishedRegionsDrawNothing) {
    namespace device = platform::device;
    const uint32_t background = 0xFF202020;
    const struct {
        float cameraX;
        bool drawn;
    } cases[] = {{1460, true}, {1480, false}};  // the camera at y 300: 180 below the centre
    // The square's centre is (120, 120). From x = 1460 the distance is the root of 1340² + 180²,
    // about 1352 and within 1361.6. From x = 1480 it is about 1372, so nothing is drawn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cameraX);
        Camera camera;
        camera.centre = {c.cameraX, 300, 0};
        device::Clear(background);
        SetEngineState();
        MakeRegion({{100, 100}, {140, 100}, {140, 140}, {100, 140}})->DrawDebug(ViewOf(camera, 0));
        MakeRegion({{100, 100}, {140, 100}})->DrawDebug(ViewOf(camera, 0));  // two points: nothing
        const device::FrameImage frame = device::CaptureFrame();
        ASSERT_EQ(frame.width, 800);
        EXPECT_EQ(Pixel(frame, 510, 400) != background, c.drawn);
        EXPECT_EQ(Pixel(frame, 520, 300), background);
    }
}

}  // namespace
