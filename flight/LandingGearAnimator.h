#pragma once
// The undercarriage's animation: its integer parameter "GearState" (1 lowered, -1 raised)
// swings every leg between its lowered pose (as built) and its raised pose over
// m_TransitionTime seconds. Visual only: the wheel colliders do not move.
// Lifecycle: on the aircraft template's root, next to LandingGear, which sets the parameter
// every frame. The lowered poses are recorded on Start.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
struct GearLeg
{
    Ref<Transform> transform;
    // Local Euler angles of the leg when raised.
    Vector3 raisedRotation;
    Quaternion loweredRotation;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, transform);
        SKY_FIELD(v, raisedRotation);
    }
};

class LandingGearAnimator : public Behaviour
{
public:
    SKY_COMPONENT(LandingGearAnimator)
    std::vector<GearLeg> m_Legs;
    float m_TransitionTime = 1.5f;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Animator parameters; only "GearState" is known.
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // 0 lowered .. 1 raised.
    float RaisedAmount() const { return m_Raised; }

private:
    int m_GearState = 1;
    float m_Raised = 0;
};
} // namespace sky
