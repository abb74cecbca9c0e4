#pragma once
// Turns the propeller with the throttle: idle turns slowly, full throttle at maxSpeed degrees
// per second. Purely visual. Lifecycle: on the aircraft template's root; every frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class AeroplaneController;

class PropellerSpin : public Behaviour
{
public:
    SKY_COMPONENT(PropellerSpin)
    Ref<Transform> propeller;
    float maxSpeed = 2400;
    float idleSpeed = 500;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, propeller);
        SKY_FIELD(v, maxSpeed);
        SKY_FIELD(v, idleSpeed);
    }
    void Update() override;
};
} // namespace sky
