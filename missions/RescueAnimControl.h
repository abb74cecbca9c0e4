#pragma once
// The scripted helicopter rescue: when switched on, the person waiting (shown during play) is
// replaced by the one in the film; the helicopter's ladder comes down, the person climbs it,
// then, with a fade between each, the helicopter flies away, lands, and the crew celebrates,
// and the success panel shows 3 s before the celebration ends. Switched off, everything is
// put back as it was for the next time.
//
// The engine has no animation state machines: the ladder unrolls by its height (its scale
// along y from 0 to its own) and the person climbs from RuvoIR_initialPos to RuvoIR_topPos;
// "Idle" and "Climb" are those two states.
//
// Lifecycle: a behaviour on the rescue film's object; the sequence is a routine of it.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class MeshRenderer;

class RescueAnimControl : public Behaviour
{
public:
    SKY_COMPONENT(RescueAnimControl)
    Ref<GameObject> Heli_Rescue_Object;
    float Heli_Rescue_Time = 6;
    Ref<GameObject> Ruvo_InDanger;
    Ref<GameObject> Ruvo_InRescue;
    Ref<Transform> RuvoIR_initialPos;
    Ref<Transform> RuvoIR_topPos;
    Ref<GameObject> GreenPoleHighLighter;
    Ref<GameObject> Ladder;
    float Ladder_Time = 2;
    Ref<GameObject> Heli_FlyAway_Object;
    float Heli_FlyAway_Time = 3;
    Ref<GameObject> Heli_Land_Object;
    float Heli_Land_Time = 3;
    Ref<GameObject> Heli_Celebrate_Object;
    float Heli_Celebrate_Time = 4;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // "Idle" or "Climb".
    const char* PersonState() const { return m_Climbing ? "Climb" : "Idle"; }

private:
    Routine Sequence();
    void PutBack();
    bool m_Climbing = false;
    float m_ClimbTime = 0;
    float m_LadderTime = -1;
    Vector3 m_LadderScale;
    bool m_HaveLadderScale = false;
};
} // namespace sky
