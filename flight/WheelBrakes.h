#pragma once
// Wheel brakes of a light aircraft: while the virtual button "Brake" is held, every wheel of the
// aircraft gets brakeTorque. The brake button itself only pulls the throttle to idle (0.2) and
// opens the air brakes, and idle thrust alone would keep a light aircraft rolling, so landing
// to a stop needs the wheels braked too.
// Lifecycle: on the aircraft template's root; runs once per physics step.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class WheelCollider;

class WheelBrakes : public Behaviour
{
public:
    SKY_COMPONENT(WheelBrakes)
    // Newton metres per wheel while braking.
    float brakeTorque = 6;
    std::string buttonName = "Brake";

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, brakeTorque);
        SKY_FIELD(v, buttonName);
    }
    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<Ref<WheelCollider>> m_Wheels;
};
} // namespace sky
