/*
 * Implements the longer Vector3 operations: projection, angles, and stepping or easing one vector
 * towards another. Cases without a usable direction are caught before any division. RotateTowards
 * and Slerp treat direction and length separately, and hand over to MoveTowards or Lerp when
 * either input is almost zero.
 */
#include "engine/math/Vector.h"

namespace sky
{
Vector3 Vector3::Project(const Vector3& v, const Vector3& n)
{
    float d = Dot(n, n);
    // Dividing by the squared length lets n have any length: v = (3, 4, 0) on n = (2, 0, 0) gives
    // n * 1.5 = (3, 0, 0).
    return d < Mathf::Epsilon ? Zero() : n * (Dot(v, n) / d);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }

// Unlike Project, this needs n to have unit length.
Vector3 Vector3::Reflect(const Vector3& dir, const Vector3& n) { return dir - n * (2.0f * Dot(dir, n)); }

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f)
        return 0.0f;
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    float a = Angle(from, to);
    // Parallel and opposite vectors have a zero cross product, so they keep the positive sign.
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    Vector3 d = target - current;
    float m = d.Magnitude();
    // The zero test matters when maxDistance is negative, where dividing by m would otherwise be 0
    // / 0.
    if (m <= maxDistance || m == 0.0f)
        return target;
    return current + d / m * maxDistance;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength)
{
    float sq = v.SqrMagnitude();
    if (sq > maxLength * maxLength)
        return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed)
{
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of e^-x, the decay of a critically damped spring over this step.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // When the gap was clamped, the spring aims at this nearer point, which limits the catch-up
    // speed.
    Vector3 goal = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = goal + (change + temp) * exp;
    // A positive dot means the step went past the target, so it lands there and stops instead of
    // swinging back.
    if (Dot(target - current, output - target) > 0.0f)
    {
        output = target;
        velocity = Zero();
    }
    return output;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t)
{
    t = Mathf::Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f)
        return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
    float len = Mathf::LerpUnclamped(la, lb, t);
    if (angle < 1e-5f)
        return Lerp(na, nb, t).Normalized() * len;
    Vector3 axis = Cross(na, nb);
    if (axis.SqrMagnitude() < 1e-12f)
    {
        // Opposite directions: turn about any perpendicular axis.
        axis = Cross(na, std::fabs(na.x) < 0.9f ? Right() : Up());
    }
    axis.Normalize();
    float theta = angle * t;
    // perp is a unit vector at right angles to na, so cosine and sine parts of the two trace the
    // arc towards nb.
    Vector3 perp = Cross(axis, na);
    return (na * std::cos(theta) + perp * std::sin(theta)) * len;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadians, float maxMagnitude)
{
    float lc = current.Magnitude(), lt = target.Magnitude();
    if (lc < 1e-6f || lt < 1e-6f)
        return MoveTowards(current, target, maxMagnitude);
    float angle = std::acos(Mathf::Clamp(Dot(current / lc, target / lt), -1.0f, 1.0f));
    float len = Mathf::MoveTowards(lc, lt, maxMagnitude);
    if (angle <= maxRadians || angle < 1e-6f)
        return target / lt * len;
    // Both inputs are unit length here, so Slerp turns only the direction; len then applies the
    // separately limited length.
    return Slerp(current / lc, target / lt, maxRadians / angle).Normalized() * len;
}
} // namespace sky
