#pragma once
// Points and rectangles in pixels, with the rectangle functions the GUI toolkit leans on. A
// rectangle holds the pixels left <= x < right and top <= y < bottom: right and bottom are exclusive.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

// A 64-bit result held to the int range.
constexpr int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Sums and differences held to the int range, so that coordinates near its ends cannot overflow.
constexpr int SaturatedAdd(int a, int b) { return ClampToInt(int64_t{a} + b); }
constexpr int SaturatedSub(int a, int b) { return ClampToInt(int64_t{a} - b); }

constexpr int RectWidth(const Rect& r) { return SaturatedSub(r.right, r.left); }
constexpr int RectHeight(const Rect& r) { return SaturatedSub(r.bottom, r.top); }
// The rectangle of a position and size.
constexpr Rect RectAt(int x, int y, int width, int height) {
    return {x, y, SaturatedAdd(x, width), SaturatedAdd(y, height)};
}
// Empty when it holds no pixel: also when it is inverted.
constexpr bool IsRectEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
constexpr bool PtInRect(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
constexpr Rect OffsetRect(Rect r, int dx, int dy) {
    return {SaturatedAdd(r.left, dx), SaturatedAdd(r.top, dy), SaturatedAdd(r.right, dx), SaturatedAdd(r.bottom, dy)};
}
// Grows each side by dx and dy; negative values shrink it.
constexpr Rect InflateRect(Rect r, int dx, int dy) {
    return {SaturatedSub(r.left, dx), SaturatedSub(r.top, dy), SaturatedAdd(r.right, dx), SaturatedAdd(r.bottom, dy)};
}
// The common part; the empty rectangle {0, 0, 0, 0} when they do not meet.
constexpr Rect IntersectRect(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return IsRectEmpty(r) ? Rect{} : r;
}
}  // namespace platform
