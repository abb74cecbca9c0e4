/*
 * Moves scenery on one axis by a triangle wave of game time, always measured from the centre
 * stored in Start, so no error builds up.
 */
#include "missions/Bob.h"

#include <cmath>

#include "engine/core/Time.h"

namespace sky
{
float PingPong(float t, float length)
{
    if (length <= 0)
        return 0;
    float m = std::fmod(t, 2 * length);
    if (m < 0)
        m += 2 * length;
    // For length 10, t = 13 gives 10 - |13 - 10| = 7.
    return length - std::fabs(m - length);
}

void Bob::Start() { yCenter = transform()->position().y; }

void Bob::Update()
{
    Vector3 p = transform()->position();
    p.y = yCenter + PingPong(0.25f * Time::time(), hight) - hight / 2;
    transform()->SetPosition(p);
}

void BobNew::Start() { zCenter = transform()->position().z; }

void BobNew::Update()
{
    Vector3 p = transform()->position();
    p.z = zCenter + PingPong(speed * Time::time(), hight) - hight / 2;
    transform()->SetPosition(p);
}
} // namespace sky
