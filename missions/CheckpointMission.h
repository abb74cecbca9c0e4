#pragma once
// The working copy of a mission whose objectives count in order: the first marker shows at
// take-off, reaching the current marker counts it and shows the next. The base of every
// working mission class.
//
// Lifecycle: built by the quest with Mission::Build<CheckpointMission>(catalogue) and owned by
// it; Init creates every objective's marker (active) and raises OnMissionStarted.

#include "missions/Mission.h"

namespace sky
{
class CheckpointMission : public Mission
{
public:
    Ref<GameObject> m_PickObject;
    Ref<GameObject> m_DropObject;

    void Init() override;
    void MissionSetup(bool state) override;
    void SingleTaskCompleted() override;
    void SetupNextObjective() override;
    void CheckpointReached(GameObject* point) override;
    virtual void CheckPointsManagement();

protected:
    // Creates every objective's marker at its location, with the location's rotation or
    // keeping the template's own.
    void CreateMarkers(bool state, bool keepTemplateRotation);
    // Whether `point` is the marker of objective `index`.
    bool IsMarkerOf(GameObject* point, int index);
    // Hides the current objective's marker, counts it and completes the mission on the last one.
    void CountCompletedTask();
};
} // namespace sky
