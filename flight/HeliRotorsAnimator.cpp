/*
 * Adds a rotation step each frame in proportion to throttle and elapsed time, so a throttle of
 * zero leaves the rotor still.
 */
#include "flight/HeliRotorsAnimator.h"

#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void HeliRotorsAnimator::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_PropellorModel);
    SKY_FIELD(v, m_PropellorModelRenderer);
    SKY_FIELD(v, m_PropellorBlurRenderer);
    SKY_FIELD(v, m_PropellorBlurTextures);
    SKY_FIELD(v, m_ThrottleBlurStart);
    SKY_FIELD(v, m_ThrottleBlurEnd);
    SKY_FIELD(v, m_MaxRpm);
}

void HeliRotorsAnimator::Awake() { m_Plane = GetComponent<AeroplaneController>(); }

void HeliRotorsAnimator::Update()
{
    AeroplaneController* ac = m_Plane.Get();
    Transform* rotor = m_PropellorModel.Get();
    // The step is applied in the rotor's own space, so it spins about its shaft however the
    // aircraft is tilted.
    if (ac && rotor)
        rotor->Rotate(Vector3(0, 0, m_MaxRpm * ac->Throttle * Time::deltaTime() * k_RpmToDps), Space::Self);
}
} // namespace sky
