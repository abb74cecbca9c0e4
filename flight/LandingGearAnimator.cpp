/*
 * GearState picks a target for m_Raised, and Update moves that one value towards it and poses each
 * leg from it. A change of state in mid-swing therefore reverses from the current pose.
 */
#include "flight/LandingGearAnimator.h"

#include "engine/core/Time.h"

namespace sky
{
void LandingGearAnimator::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Legs);
    SKY_FIELD(v, m_TransitionTime);
}

void LandingGearAnimator::Start()
{
    for (GearLeg& leg : m_Legs)
        if (Transform* t = leg.transform.Get())
            leg.loweredRotation = t->localRotation();
}

void LandingGearAnimator::SetInteger(const std::string& name, int value)
{
    if (name == "GearState")
        m_GearState = value;
}

int LandingGearAnimator::GetInteger(const std::string& name) const { return name == "GearState" ? m_GearState : 0; }

void LandingGearAnimator::Update()
{
    float target = m_GearState < 0 ? 1.0f : 0.0f;
    // Exact comparison works because the min and max below land on the target itself.
    if (m_Raised == target)
        return;
    // At 1.5 seconds, a 0.03 second frame moves 0.02 of the way; a time of 0 or less finishes in
    // one frame.
    float step = m_TransitionTime > 0 ? Time::deltaTime() / m_TransitionTime : 1.0f;
    m_Raised = target > m_Raised ? std::min(target, m_Raised + step) : std::max(target, m_Raised - step);
    for (const GearLeg& leg : m_Legs)
        if (Transform* t = leg.transform.Get())
            t->SetLocalRotation(
                Quaternion::Slerp(leg.loweredRotation, Quaternion::Euler(leg.raisedRotation), m_Raised));
}
} // namespace sky
