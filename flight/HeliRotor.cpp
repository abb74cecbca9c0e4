/*
 * Adds up a turning angle each frame and writes it over one of the Euler angles remembered at
 * Start, leaving the other two unchanged.
 */
#include "flight/HeliRotor.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky
{
void HeliRotor::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, RotateAxis);
    SKY_FIELD_NAMED(v, "RotarSpeed", _rotarSpeed);
}

void HeliRotor::Start() { OriginalRotate = transform()->localEulerAngles(); }

void HeliRotor::Update()
{
    // Wrapping keeps the angle small and precise: 350 plus a step of 60 becomes 50.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed() * Time::deltaTime(), 360.0f);
    Vector3 e = OriginalRotate;
    switch (RotateAxis)
    {
    case Axis::X: e.x = rotateDegree; break;
    case Axis::Y: e.y = rotateDegree; break;
    case Axis::Z: e.z = rotateDegree; break;
    }
    transform()->SetLocalEulerAngles(e);
}
} // namespace sky
