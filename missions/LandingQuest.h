#pragma once
// The quest of a landing approach: when the aircraft is created the engine is throttled
// back to a share of its own full power and the landing spot (the last objective) becomes
// current. A share, not one figure for all: the trainer's 25 of 40 would leave a heavy cargo
// plane unable to hold its height.
// Lifecycle: see Quest.

#include "missions/CheckpointQuest.h"
#include "missions/LandingMission.h"

namespace sky
{
class LandingQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(LandingQuest)
    // The share of the aircraft's full engine power an approach is flown with (the trainer's
    // 25 of 40).
    float m_LandingEnginePowerShare = 0.75f;

    void Visit(FieldVisitor& v) override
    {
        CheckpointQuest::Visit(v);
        SKY_FIELD(v, m_LandingEnginePowerShare);
    }
    void MissionTypeSetup(Mission* mission) override
    {
        if (mission)
            SetWorkingCopy(Mission::Build<LandingMission>(*mission));
    }
    void OnPlaneInstantiated(AeroplaneController* ac) override;
};
} // namespace sky
