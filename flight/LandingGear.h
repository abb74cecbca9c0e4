#pragma once
// Raises the undercarriage once the aircraft climbs past raiseAtAltitude and lowers it when
// it descends below lowerAtAltitude, through the gear animator's "GearState" parameter.
// Lifecycle: on the aircraft template's root, next to AeroplaneController and the
// LandingGearAnimator; the state is kept between frames and written every frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AeroplaneController;
class LandingGearAnimator;
class Rigidbody;

class LandingGear : public Behaviour
{
public:
    SKY_COMPONENT(LandingGear)
    enum class GearState
    {
        Raised = -1,
        Lowered = 1
    };
    float raiseAtAltitude = 40;
    float lowerAtAltitude = 40;
    GearState m_State = GearState::Lowered;
    Ref<LandingGearAnimator> m_Animator;
    Ref<Rigidbody> m_Rigidbody;
    Ref<AeroplaneController> m_Plane;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};
} // namespace sky
