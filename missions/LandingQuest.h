#pragma once
// The quest of a landing approach: when the aircraft is created the engine is throttled
// back to a landing power and the landing spot (the last objective) becomes current.
// Lifecycle: see Quest.

#include "missions/CheckpointQuest.h"
#include "missions/LandingMission.h"

namespace sky
{
class LandingQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(LandingQuest)
    // The engine power an approach is flown with.
    float m_LandingEnginePower = 25;

    void Visit(FieldVisitor& v) override
    {
        CheckpointQuest::Visit(v);
        SKY_FIELD(v, m_LandingEnginePower);
    }
    void MissionTypeSetup(Mission* mission) override
    {
        if (mission)
            SetWorkingCopy(Mission::Build<LandingMission>(*mission));
    }
    void OnPlaneInstantiated(AeroplaneController* ac) override;
};
} // namespace sky
