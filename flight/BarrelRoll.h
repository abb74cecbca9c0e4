#pragma once
// The barrel roll: after initialDelay real seconds the manoeuvre node turns about its own
// forward axis at 360 / rollDuration degrees a second, rollFrequency turns per rollDuration,
// then eases back to rest over rotationDuration (the shared scheme of RotationManoeuvre).
// Lifecycle: a behaviour on the aircraft's manoeuvre node; lives and dies with the aircraft.

#include "flight/RotationManoeuvre.h"

namespace sky
{
class BarrelRoll : public RotationManoeuvre
{
public:
    SKY_COMPONENT(BarrelRoll)
    float initialDelay = 0;
    bool clockwiseRotation = true;
    float rollDuration = 1;
    float rollFrequency = 1;
    bool isBarrelRolling = false;
    Quaternion targetRotation;
    float rollSpeed = 0;
    float totalRollSpeed = 0;
    float rotationDirection = 1;

    void Visit(FieldVisitor& v) override;
    void StartBarrelRoll() { Begin(); }
    void HaltBooster() { Halt(); }

protected:
    bool& Flag() override { return isBarrelRolling; }
    Routine Delay() override;
    float HoldTime() const override { return initialDelay + rollDuration; }
    void Drive(float dt) override;
};
} // namespace sky
