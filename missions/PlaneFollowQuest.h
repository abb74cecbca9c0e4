#pragma once
// The quests flown against a computer-driven aircraft whose marker is the current objective:
//
//   Secrets (PlaneFollowQuest): follow the target between 500 and 1500 m to "download" its
//   secrets; the side bar fills 0.0004 a physics step there, the distance bar shows d / 2500.
//   Closer than 500 a 20-second countdown starts ("too close to target") and fails the
//   mission unless the aircraft falls back into the band; 1500 to 2500 pauses the download.
//   Escort (PlaneEscortQuest): once within 1000 m after take-off, a one-minute clock runs
//   whatever the distance; farther than 1000 a 20-second countdown fails the mission unless
//   the aircraft closes in again. The clock ending completes it.
//   Attack planes (AttackPlanesQuest): each target aircraft in turn is shown and flown; a
//   missile kill reports it, and the next target appears.
//
// Lifecycle: see Quest. The countdown is a routine of the quest (it stops with it).

#include "missions/CheckpointMission.h"
#include "missions/CheckpointQuest.h"

namespace sky
{
// The working mission of Secrets and Escort: the target's marker moves to its location when
// shown; a task counts without hiding anything.
class AiPlaneFollowMission : public CheckpointMission
{
public:
    void SetupNextObjective() override;
    void SingleTaskCompleted() override;
};

class PlaneFollowQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(PlaneFollowQuest)
    Coroutine routine;

    void MissionTypeSetup(Mission* mission) override;
    void Start() override;
    void MissionStarted(AeroplaneController* aeroplaneController) override;
    void EnableMissionUIObjects() override;
    void InMissionProcess() override;
    virtual Routine Countdown(int seconds);
    // The rule of one physics step for a measured distance (InMissionProcess's body).
    virtual void ApplyDistance(float d);
    bool CountdownRunning() const { return routine.IsRunning(); }

protected:
    void Unsubscribe() override;
    void StopCountdown();
    Routine CountdownWith(int seconds, const char* warningKey, const char* countdownKey);
    // The distance to the target now (-1: none).
    float Distance();
};

class PlaneEscortQuest : public PlaneFollowQuest
{
public:
    SKY_COMPONENT(PlaneEscortQuest)
    bool m_InRange = false;
    float m_MissionTime = 60;

    void Visit(FieldVisitor& v) override
    {
        PlaneFollowQuest::Visit(v);
        SKY_FIELD(v, m_MissionTime);
    }
    void EnableMissionUIObjects() override;
    void ApplyDistance(float d) override;
    void LateUpdate() override;
    Routine Countdown(int seconds) override;
    // One frame of the escort clock (LateUpdate's clock part).
    void RunClock(float dt);
};
} // namespace sky
