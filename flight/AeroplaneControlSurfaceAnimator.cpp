#include "flight/AeroplaneControlSurfaceAnimator.h"

#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void ControlSurface::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, transform);
    SKY_FIELD(v, amount);
    SKY_FIELD(v, type);
}

Vector3 ControlSurface::Deflection(float roll, float pitch, float yaw) const
{
    switch (type)
    {
    case Type::Aileron: return {amount * roll, 0, 0};
    case Type::Elevator: return {-amount * pitch, 0, 0};
    case Type::Rudder: return {0, amount * yaw, 0};
    case Type::RuddervatorNegative:
    case Type::FaultyRudder: return {0, 0, amount * (yaw - pitch)};
    case Type::RuddervatorPositive: return {0, 0, amount * (yaw + pitch)};
    case Type::FaultyElevator: return {0, 0, -amount * pitch};
    }
    return {};
}

void AeroplaneControlSurfaceAnimator::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Smoothing);
    SKY_FIELD(v, m_ControlSurfaces);
}

void AeroplaneControlSurfaceAnimator::Start()
{
    m_Plane = GetComponent<AeroplaneController>();
    for (ControlSurface& s : m_ControlSurfaces)
        if (Transform* t = s.transform.Get())
            s.originalLocalRotation = t->localRotation();
}

void AeroplaneControlSurfaceAnimator::Update()
{
    AeroplaneController* ac = m_Plane.Get();
    if (!ac)
        return;
    float k = m_Smoothing * Time::deltaTime();
    for (const ControlSurface& s : m_ControlSurfaces)
    {
        Transform* t = s.transform.Get();
        if (!t)
            continue;
        Quaternion wanted =
            s.originalLocalRotation * Quaternion::Euler(s.Deflection(ac->RollInput, ac->PitchInput, ac->YawInput));
        t->SetLocalRotation(Quaternion::Slerp(t->localRotation(), wanted, k));
    }
}
} // namespace sky
