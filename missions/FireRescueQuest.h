#pragma once
// Fire fighting: every fire of the mission is a marker shown all through the flight; water
// poured on a fire shrinks it (MissionColliderFire), and each fire that goes out reports
// itself. The side bar labelled "Fire" shows the size of the fire being fought against its
// size at the start.
//
// Lifecycle: see Quest. The take-off subscriptions are made on start and dropped with the
// quest's others.

#include "missions/MultipleCheckpointsMission.h"
#include "missions/MultipleCheckpointsQuest.h"

namespace sky
{
class MissionCollider;

// The working mission: every report counts; the drop button comes from the drop zone's run,
// never from nearness.
class FireRescueMission : public MultipleCheckpointsMission
{
public:
    void ApplyKindSettings() override { InteractionRange = 0.1f; }
};

class FireRescueQuest : public MultipleCheckpointsQuest
{
public:
    SKY_COMPONENT(FireRescueQuest)
    Ref<MissionCollider> m_MissionCollider;

    void MissionTypeSetup(Mission* mission) override;
    void Start() override;
    void MissionStarted(AeroplaneController* aeroplaneController) override;
    void EnableMissionUIObjects() override;
    void GetMissionCollider();
    void InMissionProcess() override;
    void MissionCompleted() override;
    void MissionFailed() override;
    using Quest::MissionCompleted;

protected:
    void Unsubscribe() override;

private:
    void SilenceAircraft();
};
} // namespace sky
