#pragma once
// The pilot input of the player's aircraft: stick deflection commands a target bank and nose
// angle, the throttle slider a target throttle position; each physics step the remaining error
// goes to AeroplaneController::Move.
// Lifecycle: on the aircraft template's root, next to AeroplaneController. The per-step values
// below are rewritten every step.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AeroplaneController;

class AeroplaneUserControl2Axis : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneUserControl2Axis)
    float maxRollAngle = 80;
    float maxPitchAngle = 80;
    Ref<AeroplaneController> m_Aeroplane;
    float roll = 0, pitch = 0, yaw = 0, m_Throttle = 0;
    bool m_AirBrakes = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
    void UpdateRollAndPitchAnglesForMobileControll(float MaxRollAngle, float MaxPitchAngle)
    {
        maxRollAngle = MaxRollAngle;
        maxPitchAngle = MaxPitchAngle;
    }

protected:
    void AdjustInputForMobileControls(float& rollValue, float& pitchValue, float& throttleValue) const;
};
} // namespace sky
