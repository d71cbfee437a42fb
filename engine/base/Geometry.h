#pragma once
// Points, sizes, rectangles and 2D affine transforms in points (origin bottom left, y up).
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison without tolerance: positions reached by different arithmetic may differ in
    // the last bit and compare unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::hypot(x, y); }
    // Measured through std::hypot, which avoids overflow in the intermediate squares.
    float distance(Vec2 o) const { return (*this - o).length(); }
    static constexpr Vec2 midpoint(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// With y up, origin is the lower left corner as long as the size is not negative. Nothing
// normalises a negative size; maxX then lies left of minX and containsPoint is false for every
// point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr Vec2 center() const { return {midX(), midY()}; }
    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        // A point on the edge shared by two adjacent rectangles is inside both, so a hit test over
        // neighbours has to choose one. A zero-sized rectangle still contains its origin.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rectangles that only touch at an edge intersect.
    constexpr bool intersectsRect(const Rect& o) const {
        // Looks for a gap on either axis and negates the answer: x ranges 0..10 and 10..20 have
        // none, whereas 0..10 and 11..20 do.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
// Whole pixels [x1, x2) x [y1, y2) of a picture, top row first.
struct PixelBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
    PixelBox united(const PixelBox& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1, x2 > o.x2 ? x2 : o.x2,
                y2 > o.y2 ? y2 : o.y2};
    }
    bool operator==(const PixelBox&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity, which identity() relies on. The factories fill these fields
    // by position, so reordering them would silently change every transform.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr bool operator==(const AffineTransform&) const = default;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive degrees turn clockwise on screen (y up), as node rotation does.
    static AffineTransform rotationClockwise(float degrees);

    // The translation is included, so this suits positions; to map a direction, subtract the image
    // of (0, 0).
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies `this` first, then `then`.
    constexpr AffineTransform then(const AffineTransform& t) const {
        // Order matters: scaling by 2 and then translating by (10, 0) takes (1, 0) to (12, 0),
        // while translating first gives (22, 0). A child's local transform therefore comes before
        // its parent's.
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    // Gives the identity when the determinant is zero, so a caller cannot tell that case from a
    // real inverse by the result alone.
    AffineTransform inverted() const;
    // The axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace engine
