#pragma once
// Scene geometry: scene units are pixels, x grows to the right and y downward; z is carried but
// stays 0 in 2D work.
#include <cmath>

struct Vector {
    float x = 0;
    float y = 0;
    float z = 0;
};

inline Vector operator+(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector operator*(Vector a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector& operator+=(Vector& a, Vector b) { return a = a + b; }
inline bool operator==(Vector a, Vector b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline float Dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(Vector a) { return std::sqrt(Dot(a, a)); }
// A zero (or non-finite) vector normalises to zero, never NaN.
inline Vector Normalize(Vector a) {
    const float length = Length(a);
    if (!(length > 0) || !std::isfinite(length)) return {};
    return a * (1.0f / length);
}

// One point of a path: the point, and the seconds to travel to it from where the traveller stood
// when the previous point was reached (or when the path started).
struct PathPoint {
    float x = 0;
    float y = 0;
    float z = 0;
    float duration = 0;
};
