/*
 * Supplies the float vector arithmetic that the rotation, mesh, ray and collider code is built on.
 * The types are copied by value, start at zero and hold no other state. Short operations are
 * inline here, while the longer Vector3 ones are defined in Vector.cpp. Equality compares
 * components exactly, so results that differ only by rounding are unequal.
 */
#pragma once
// Plain value types for 2-, 3- and 4-component vectors. Axes: x right, y up, z forward.
// Normalized() of a vector whose length is at most 0.00001 is the zero vector.

#include "engine/math/Mathf.h"

namespace sky
{
// Two floats with the same conventions as Vector3, to which it converts implicitly.
struct Vector2
{
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so compare it with a squared limit: a length under 5 means a result
    // under 25.
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const
    {
        float m = Magnitude();
        // The threshold avoids dividing by a zero or tiny length. Callers can detect the failure
        // by testing for a zero result.
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must not be zero; Normalized checks its length before dividing.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // clang-format off
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // clang-format on
    constexpr bool operator==(const Vector2&) const = default;

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is held to 0..1, so the result stays between the ends: from (0, 0) to (10, 0), t = 1.5
    // gives (10, 0).
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};
// A free function is needed for the scalar to stand on the left; it forwards to the member
// operator.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Used for positions, directions, scales and Euler angles alike; the type does not tell them
// apart, so callers must know which one they hold.
struct Vector3
{
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit: a Vector2 can be passed wherever a Vector3 is expected, with z
    // set to 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    // Changes this vector in place, whereas Normalized returns a copy. A vector too short to
    // normalise becomes zero.
    void Normalize() { *this = Normalized(); }
    // Index 0 is x and 1 is y; every other value selects z. The returned reference can be assigned
    // through.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // clang-format off
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // clang-format on
    constexpr bool operator==(const Vector3&) const = default;
    // Explicit because it drops z, which should not happen unnoticed.
    explicit operator Vector2() const { return {x, y}; }

    // For unit vectors this is the cosine of the angle between them: 1 when aligned, 0 when
    // perpendicular, -1 when opposite.
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The result is perpendicular to both inputs, and swapping them flips its sign: Cross(Right(),
    // Up()) is Forward(). Its length shrinks to zero as the inputs become parallel, which
    // Quaternion::LookRotation uses to detect an unusable up.
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies matching components, unlike Dot, which also sums them.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    // t outside 0..1 continues along the line: from x = 0 to x = 5, t = 2 gives 10.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    // Works on each component separately, so the result can differ from both inputs: (1, 5, 0) and
    // (3, 2, 0) give (1, 2, 0). Together with Max this grows a box around points.
    static Vector3 Min(const Vector3& a, const Vector3& b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b)
    {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    // The part of v along onNormal, which may have any length; a nearly zero one yields zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // What remains of v once its part along the normal is removed, so a nearly zero normal returns
    // v unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Mirrors dir about the plane; with normal (0, 1, 0), (1, -1, 0) becomes (1, 1, 0).
    static Vector3 Reflect(const Vector3& dir, const Vector3& normal);
    // Unsigned angle in degrees.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, signed by the direction of rotation about axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Lands exactly on target once it is within maxDistance, so repeated calls do not overshoot.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // velocity is both read and written. The caller keeps it between calls, with a separate one
    // for each value being smoothed.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);
    // Rotates current towards target by at most maxRadians in angle and maxMagnitude in length.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians, float maxMagnitude);
    // Turns the direction at an even rate while the length changes linearly; t is held to 0..1.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
};
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// Carries a fourth component through plain arithmetic; there is no length or dot product here.
struct Vector4
{
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
    // Drops w without dividing by it.
    Vector3 xyz() const { return {x, y, z}; }
};
} // namespace sky
