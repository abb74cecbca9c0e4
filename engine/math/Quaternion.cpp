/*
 * Builds, blends and takes apart rotations held as four floats. Most builders finish in Normalize,
 * or in AngleAxis from a normalised axis, and fall back to the identity when an input has no
 * direction. Because q and -q are the same rotation, the blending and measuring methods check or
 * drop the sign of the dot product. RotateTowards combines Angle with SlerpUnclamped, and Slerp is
 * SlerpUnclamped with t limited to 0..1.
 */
#include "engine/math/Quaternion.h"

namespace sky
{
namespace
{
// Brings an angle into 0 up to but excluding 360; -90 stays -90 after fmod and becomes 270.
float WrapDegrees(float d)
{
    d = std::fmod(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    if (d >= 360.0f) // fmod of a tiny negative number can round up to 360
        d = 0.0f;
    return d;
}
} // namespace

Quaternion Quaternion::Normalize(const Quaternion& q)
{
    float m = std::sqrt(Dot(q, q));
    // A quaternion this short has no usable direction, and dividing by its length could give
    // infinities or NaN.
    if (m < 1e-12f)
        return Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis)
{
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f)
        return Identity();
    // A quaternion stores half the turn: 90 degrees about up gives h = 45 degrees and (0, 0.707,
    // 0, 0.707).
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg)
{
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const
{
    Quaternion q = Normalize(*this);
    // Rotation matrix entries needed to undo R = Ry * Rx * Rz.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // m02, m22, m10 and m11 all carry the cosine of the pitch as a factor. Within about 0.26
    // degrees of straight up or down they are too small for atan2 to separate yaw from roll.
    if (std::fabs(sx) < 0.99999f)
    {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    else
    {
        // Nose straight up or down: roll and yaw turn about the same axis; keep it all in yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    // asin yields -90..90, so a pitch of -30 is reported as 330.
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const
{
    Quaternion q = Normalize(*this);
    // Negating all four parts keeps the rotation but makes w non-negative, which limits the
    // reported angle to 0..180.
    if (q.w < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    // With almost no turn the axis is undefined, so right is returned rather than dividing by a
    // tiny s.
    axis = s < 1e-6f ? Vector3::Right() : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f)
        return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f)
    {
        // Up parallel to forward: pick the up a level pose pitched onto this forward would have.
        Vector3 alt = std::fabs(f.y) < 0.9f ? Vector3::Up() : (f.y > 0.0f ? Vector3::Back() : Vector3::Forward());
        // For forward (0, 1, 0) the substitute is (0, 0, -1), which gives r = (1, 0, 0). A zero
        // `up` also ends up here.
        r = Vector3::Cross(alt, f);
    }
    r.Normalize();
    // Recomputing up from f and r makes the three axes perpendicular even when the given up was
    // slanted.
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one quaternion part, and the tests choose a part that is
    // well away from zero. The identity has trace 3, so s = 4 and w = 1.
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        // A half turn about x has trace -1 and m00 = 1, so s = 4 and x = 1, while w comes out as
        // 0.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f)
        return Identity();
    float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. Right serves as the helper unless `a` lies along it.
    if (d < -0.999999f)
    {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product with 1 + cosine is the half-angle quaternion times a scale that Normalize
    // removes, so no trigonometry is needed. At 90 degrees both parts have length 1 and become
    // 0.707.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // Dots above 0.999999, about 0.16 degrees apart, count as exactly 0. RotateTowards tests for
    // that 0 before it divides by the angle.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t)
{
    Quaternion b = bIn;
    float d = Dot(a, b);
    // Flipping one end when the dot is negative makes the blend take the shorter way round.
    if (d < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) approach zero, so a straight blend replaces the
    // division below.
    if (d > 0.9995f)
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t)
{
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    // Normalising a straight blend follows the same arc as Slerp, but the turning speed varies
    // along the way.
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. The cap at 1 prevents passing `to`.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
} // namespace sky
