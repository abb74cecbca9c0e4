/*
 * Latches the gear state from altitude and vertical speed, and passes it on to the animator.
 */
#include "flight/LandingGear.h"

#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneController.h"
#include "flight/LandingGearAnimator.h"

namespace sky
{
void LandingGear::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, raiseAtAltitude);
    SKY_FIELD(v, lowerAtAltitude);
}

void LandingGear::Start()
{
    m_Plane = GetComponent<AeroplaneController>();
    m_Animator = GetComponent<LandingGearAnimator>();
    m_Rigidbody = GetComponent<Rigidbody>();
}

void LandingGear::Update()
{
    AeroplaneController* ac = m_Plane.Get();
    Rigidbody* rb = m_Rigidbody.Get();
    if (!ac || !rb)
        return;
    // The direction test stops the gear from flapping when both thresholds are 40: descending
    // through 41 keeps it raised, and climbing through 39 keeps it lowered. Level flight changes
    // nothing.
    float climb = rb->velocity().y;
    if (m_State == GearState::Lowered && ac->Altitude > raiseAtAltitude && climb > 0)
        m_State = GearState::Raised;
    if (m_State == GearState::Raised && ac->Altitude < lowerAtAltitude && climb < 0)
        m_State = GearState::Lowered;
    if (LandingGearAnimator* a = m_Animator.Get())
        a->SetInteger("GearState", static_cast<int>(m_State));
}
} // namespace sky
