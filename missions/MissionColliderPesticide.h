#pragma once
// A field the pesticide spray reaches: a hit starts the spraying wait, after which the field
// counts (it reports itself) and goes; in a run of several sprays the aircraft is handed back
// for the next one.
//
// Lifecycle: a MissionCollider on a field's object in a pesticide mission's scene group. Each
// hit starts its own wait; the first to end reports, and the field's deactivation ends the rest.

#include "missions/MissionCollider.h"

namespace sky
{
class MissionColliderPesticide : public MissionCollider
{
public:
    SKY_COMPONENT(MissionColliderPesticide)

    float waitBeforeObjectiveDone = 3;

    void Visit(FieldVisitor& v) override;
    void OnParticleCollision(GameObject* other) override;

private:
    Routine Spray();
    // Reported already (two waits begun in one frame end in one frame).
    bool m_Done = false;
};
} // namespace sky
