#pragma once
// A half-line: an origin and a unit direction. Plain value; cameras make them from screen
// points and physics casts them.

#include "engine/math/Vector.h"

namespace sky
{
struct Ray
{
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    constexpr Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace sky
