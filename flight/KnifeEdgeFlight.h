#pragma once
// Knife-edge flight: after initialDelay game seconds the manoeuvre node eases over to a
// rollAngle bank (each frame a rollSpeed × frame-time share of the way), holds it until
// stayKnifeEdgeDuration real seconds from the start, then eases back to rest over
// rotationDuration (the shared scheme of RotationManoeuvre).
// Lifecycle: a behaviour on the aircraft's manoeuvre node; lives and dies with the aircraft.

#include "flight/RotationManoeuvre.h"

namespace sky
{
class KnifeEdgeFlight : public RotationManoeuvre
{
public:
    SKY_COMPONENT(KnifeEdgeFlight)
    float rollDuration = 1;
    float rollFrequency = 1;
    float rollAngle = 90;
    float initialDelay = 0;
    float stayKnifeEdgeDuration = 1;
    bool clockwiseRotation = true;
    bool isKnifeEdgeFlying = false;
    float rollSpeed = 0;
    Quaternion targetRotation;
    float rotationDirection = 1;
    Quaternion rotation;

    void Visit(FieldVisitor& v) override;
    void StartKnifeEdgeFlight();
    void HaltBooster() { Halt(); }

protected:
    bool& Flag() override { return isKnifeEdgeFlying; }
    Routine Delay() override;
    float HoldTime() const override { return stayKnifeEdgeDuration; }
    void Drive(float dt) override;
};
} // namespace sky
