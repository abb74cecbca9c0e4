#pragma once
// Shooting down target aircraft: the targets are the objectives' markers (each an AI
// aircraft on its route), shown one at a time from take-off on. The fire button is offered
// while the current target is within the mission's range (2500 m); a missile kill reports the
// target after its blast, the route it flew is taken away, the wreck goes 5 s later and the
// next target appears. Only a crash fails the mission.
//
// Lifecycle: see Quest.

#include "missions/CheckpointMission.h"
#include "missions/PlaneFollowQuest.h"

namespace sky
{
class AttackPlanesMission : public CheckpointMission
{
public:
    void ApplyKindSettings() override { InteractionRange = 2500; }
    void MissionSetup(bool state) override;
    void SetupNextObjective() override;
    void CheckpointReached(GameObject* point) override;
    void SingleTaskCompleted() override;
};

class AttackPlanesQuest : public PlaneFollowQuest
{
public:
    SKY_COMPONENT(AttackPlanesQuest)
    bool m_InRange = false;
    Ref<GameObject> m_ChasingPlane;

    void MissionTypeSetup(Mission* mission) override;
    void EnableMissionUIObjects() override {}
    void InMissionProcess() override {}
    Routine Countdown(int seconds) override;
};
} // namespace sky
