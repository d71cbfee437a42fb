/*
 * Builds, inverts and applies the affine transforms that need more than a one-line formula.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    const double radians = double(degrees) * std::numbers::pi / 180.0;
    const float c = float(std::cos(radians));
    // At 90 degrees c is about 0 and s is 1, so (0, 1) goes to (1, 0).
    const float s = float(std::sin(radians));
    // y is up, so a clockwise turn takes (1, 0) to (cos, -sin).
    return {c, -s, s, c, 0, 0};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // Must precede the division below. Only an exact zero is caught; a tiny determinant still
    // yields very large factors.
    if (det == 0) return identity();  // a degenerate (zero-scale) node maps nothing back
    const float inv = 1 / det;
    // The translation is undone too: x' = 2x + 10, with y also doubled, inverts to x = x'/2 - 5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                             apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or mirroring can make any corner the extreme one, so all four are compared; the
    // resulting size is never negative, even for a mirrored rectangle.
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
