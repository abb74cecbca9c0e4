#pragma once
// The four-axis pilot input: mouse for roll and pitch, "Horizontal" for yaw and "Vertical" for
// the throttle. Lifecycle: on an aircraft template instead of the two-axis input.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AeroplaneController;
class Text;

class AeroplaneUserControl4Axis : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneUserControl4Axis)
    float maxRollAngle = 80;
    float maxPitchAngle = 80;
    Ref<AeroplaneController> m_Aeroplane;
    float m_Throttle = 0;
    bool m_AirBrakes = false;
    float m_Yaw = 0;
    Ref<Text> pitchText;
    Ref<Text> RollText;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
};
} // namespace sky
