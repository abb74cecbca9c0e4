#pragma once
// Refuelling: the aircraft must stay in the green zone (a "MissionCubeArea" volume, often
// the one trailing a tanker) until 18 seconds of physics steps are counted there, one step
// for each frame spent inside; time outside is neither counted nor lost. The side bar
// labelled "Fuel" shows the share counted. Then every frame counts one task until the
// mission completes.
//
// Lifecycle: see Quest. Start adds the take-off subscription; deactivation drops it, the base
// subscriptions go with the quest.

#include "missions/CheckpointQuest.h"

namespace sky
{
class RefuelingQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(RefuelingQuest)

    void Visit(FieldVisitor& v) override
    {
        CheckpointQuest::Visit(v);
        SKY_FIELD(v, m_RequiredTimeInsideGreenZone);
    }
    void Start() override;
    void OnDisable() override;
    void MissionStarted(AeroplaneController* aeroplaneController) override;
    void EnableMissionUIObjects() override;
    // The per-step rule of the checkpoints is not used; the count runs after every frame.
    void InMissionProcess() override {}
    void LateUpdate() override;
    // One frame's rule (LateUpdate's body).
    void CountFrame();
};
} // namespace sky
