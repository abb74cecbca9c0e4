#pragma once
// Pugachev's cobra: after initialDelay game seconds the manoeuvre node eases its nose up (or
// down) by cobraAngle (each frame a cobraSpeed × frame-time share of the way), holds until
// cobraDuration real seconds from the start, then eases back to rest over rotationDuration
// (the shared scheme of RotationManoeuvre).
// Lifecycle: a behaviour on the aircraft's manoeuvre node; lives and dies with the aircraft.

#include "flight/RotationManoeuvre.h"

namespace sky
{
class PugachevsCobra : public RotationManoeuvre
{
public:
    SKY_COMPONENT(PugachevsCobra)
    float cobraDuration = 1;
    float cobraAngle = 90;
    float initialDelay = 0;
    float cobraSpeed = 0;
    bool upwardDirection = true;
    bool isPerformingCobra = false;
    Quaternion targetRotation;
    float rotationAngle = 0;
    Quaternion cobraRotation;

    void Visit(FieldVisitor& v) override;
    void StartPugachevsCobra();
    void HaltBooster() { Halt(); }

protected:
    bool& Flag() override { return isPerformingCobra; }
    Routine Delay() override;
    float HoldTime() const override { return cobraDuration; }
    void OnFlagSet() override;
    void Drive(float dt) override;
};
} // namespace sky
