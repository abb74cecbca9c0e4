#pragma once
// The quest of checkpoints flown below a height limit: above the limit a 10-second countdown
// runs and fails the mission when it ends; going back below cancels it.
// Lifecycle: see Quest. The countdown is a routine of this behaviour, so it stops with it.

#include "missions/CheckpointQuest.h"

namespace sky
{
class StealthCheckpointQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(StealthCheckpointQuest)

    float maxMissionHeight = 600;
    Coroutine routine;
    float DistoGround = 0;
    // Seconds the player is given to come back below the limit.
    int m_CountdownSeconds = 10;

    void Visit(FieldVisitor& v) override
    {
        CheckpointQuest::Visit(v);
        SKY_FIELD(v, maxMissionHeight);
        SKY_FIELD(v, m_CountdownSeconds);
    }
    void Start() override;
    void MissionStarted(AeroplaneController* aeroplaneController) override;
    // Also finds the HUD: the aircraft is usually created after the quest's start, and
    // without the HUD the height rule would never run.
    void OnPlaneInstantiated(AeroplaneController* ac) override { MissionStarted(ac); }
    void EnableMissionUIObjects() override;
    void InMissionProcess() override;
    Routine Countdown(int seconds);
    // The height rule for one measured height above ground (InMissionProcess's body).
    void ApplyHeight(float heightAboveGround);
    bool CountdownRunning() const { return routine.IsRunning(); }

protected:
    void Unsubscribe() override;

private:
    void StopCountdown();
};
} // namespace sky
