/*
 * Spins the propeller about its own z axis each frame, and leaves it still once the aircraft has
 * crashed.
 */
#include "flight/PropellerSpin.h"

#include <cmath>

#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void PropellerSpin::Update()
{
    Transform* p = propeller.Get();
    AeroplaneController* ac = GetComponent<AeroplaneController>();
    if (!p || !ac || ac->PlaneCrashed)
        return;
    // With the default speeds, half throttle gives 500 + 1900 × 0.5 = 1450.
    float rate = idleSpeed + (maxSpeed - idleSpeed) * Mathf::Clamp01(std::fabs(ac->Throttle));
    p->Rotate(Vector3(0, 0, rate * Time::deltaTime()), Space::Self);
}
} // namespace sky
