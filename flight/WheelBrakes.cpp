/*
 * Collects the wheels once at start, then writes one torque to them all at every physics step.
 */
#include "flight/WheelBrakes.h"

#include "engine/physics/WheelCollider.h"
#include "flight/CrossPlatformInputManager.h"

namespace sky
{
void WheelBrakes::Start()
{
    m_Wheels.clear();
    for (WheelCollider* w : GetComponentsInChildren<WheelCollider>(true))
        m_Wheels.emplace_back(w);
}

void WheelBrakes::FixedUpdate()
{
    // Zero is written as well, so letting go of the button releases the wheels.
    float torque = CrossPlatformInputManager::GetButton(buttonName) ? brakeTorque : 0.0f;
    for (const Ref<WheelCollider>& r : m_Wheels)
        if (WheelCollider* w = r.Get())
            w->brakeTorque = torque;
}
} // namespace sky
