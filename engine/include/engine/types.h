// Small value types shared by the whole engine: points, sizes, rectangles,
// colours and 2D affine transforms. Design units, origin bottom-left, y up.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Does geometry and colour arithmetic on plain values, all inline and with no state beyond the
// fields. A Rect is a Vec2 corner plus a Size, and an AffineTransform maps one Vec2 to another.
// Transforms chain with operator*, and inverted() gives the map back, so a point can go from one
// space to another and return. Equality throughout compares fields exactly, with no tolerance for
// float rounding.
struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2 &operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2 &operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2 &o) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size &o) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr bool containsPoint(Vec2 p) const {
        // Edges count as inside, so a rect of zero size still contains its origin, while a
        // negative width or height contains nothing.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect &o) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B &o) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B &o) const = default;
};

// Row-major 2D affine transform: [a c tx; b d ty; 0 0 1].
struct AffineTransform {
    // The defaults form the identity matrix; identity() relies on them.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    constexpr AffineTransform operator*(const AffineTransform &o) const {
        // Order matters: a move by (10, 0) times a scale by 2 takes (1, 0) to (12, 0), the reverse
        // product to (22, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale, has no inverse; identity
        // avoids dividing by zero.
        if (det == 0) return identity();
        float inv = 1.0f / det;
        AffineTransform r;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // The offset is the negated original one passed through the inverted matrix: scale 2 with
        // tx 10 gives a = 0.5 and tx = -5, so 12 maps back to 1.
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }
};

}  // namespace engine
