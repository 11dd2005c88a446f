/*
 * Holds the arithmetic for placing things in 2D. Affine values are built by TRS, chained by
 * multiplication with the outer transform on the left, and undone by Inverse. Equality compares
 * floats exactly, and a matrix that cannot be inverted gives zeros rather than an error.
 */
#pragma once
// Small value types shared by the engine: vectors in design units, colours, 2D affine transforms.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately usable as an implicit conversion: a Vec2 passed where a Vec3 is expected gets z
    // = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and distances rather than points.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand transform acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)), up to
    // rounding.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        const float det = a * d - b * c;
        // A scale of zero on either axis ends here; the all-zero result maps every point to the
        // origin.
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float id = 1.0f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
        // The new translation is the old one sent through the inverted linear part and negated.
        // Scale 2 with tx 10 takes 3 to 16; the inverse has scale 0.5 and tx -5, and takes 16 back
        // to 3.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // The axis-aligned box round the local rectangle (min, min + size) once mapped.
    void Box(Vec2 min, Vec2 size, Vec2& lo, Vec2& hi) const {
        // All four corners are needed, since a rotation or mirroring can make any of them the
        // extreme one.
        const Vec2 corners[4] = {Apply(min), Apply({min.x + size.x, min.y}), Apply({min.x, min.y + size.y}),
                                 Apply({min.x + size.x, min.y + size.y})};
        lo = hi = corners[0];
        for (const Vec2& p : corners) {
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
        }
    }
    // Scales first, then turns, then moves. With 90 degrees and scale (2, 1), the vector (1, 0)
    // becomes (0, 2).
    static Affine TRS(Vec2 t, float degrees, Vec2 s) {
        const float rad = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

// t is not clamped: Lerp(10, 20, 1.5) gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

} // namespace engine
