/*
 * Provides plain values that are copied freely and hold no shared state. Vector and colour
 * operations work component by component, and their Lerp functions extrapolate, while Mathf::Lerp
 * clamps its factor. Equality on these types is exact, so computed floats are better compared with
 * Mathf::Approximately. In Mathf, the wrapping helpers build on each other: PingPong and
 * DeltaAngle both reduce their input with Repeat first.
 */
#pragma once
// Small value types for a 2D world: vectors, colours and the scalar helpers the game leans on.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rb {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; the other side must be squared too, so
    // (3, 4) gives 25 to test against a radius of 5 squared.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // A vector of almost no length has no usable direction and gives zero instead of dividing
        // by it; (3, 4) gives (0.6, 0.8).
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // Factors outside 0..1 overshoot: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Steps along the straight line by at most maxDelta: from (0, 0) towards (3, 4) by 2, the
    // distance is 5 and the result (1.2, 1.6).
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // Returns the exact target when it is in reach, so repeated steps settle on it without
        // overshooting; the second test keeps the division below away from zero.
        if (m <= maxDelta || m < 1e-6f) return target;
        return current + d / m * maxDelta;
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: mirrors the engine's implicit 2D/3D mix
    // Drops z silently, so passing Vector3 values to Vector2::Distance measures in the plane only,
    // and a round trip through Vector2 resets z to 0.
    constexpr operator Vector2() const { return {x, y}; }   // NOLINT
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Multiplies matching components: (2, 3, 1) and (4, 5, 6) give (8, 15, 6).
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Opaque white by default. Channels are not clamped, so arithmetic may leave 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Maps 0..255 onto 0..1: 255 becomes 1 and 51 becomes 0.2.
    static constexpr Color FromRGBA8(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x,y is the minimum corner
    // All four edges count as inside, so a point on the border of two adjoining rectangles is in
    // both. A negative width or height contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Strict comparisons: rectangles that merely touch do not overlap. One spanning x 0 to 10
    // misses one that starts at x 10.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Gives where v lies between a and b: 15 between 10 and 20 is 0.5, and the ends may be reversed.
// Equal ends give 0 rather than a division by zero.
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }  // zero counts as positive, as game code expects
// From 0 towards 10 by 3 gives 3; from 9 it gives exactly 10. maxDelta should not be negative, as
// that steps away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, but at least 0.000008, which keeps
    // comparisons near zero workable. Around 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Wraps with floor, so negatives land in range too: -1 with length 3 gives -1 + 3 = 2, where fmod
// would give -1. The clamp absorbs rounding at the ends; length must be above zero.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Rises from 0 to length and falls back over a period of twice the length: with length 3, t = 4
// gives 3 - |4 - 3| = 2.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the 340 becomes -20. Exactly half a
    // turn stays 180.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The result must fit an int.
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
// Rounds down below zero as well: -0.5 gives -1, where a plain cast would give 0.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

}  // namespace rb
