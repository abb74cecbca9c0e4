#pragma once
// The rule set of the running mission. Exactly one quest is live while a mission is played;
// the flight code reaches it with Quest::Existing() (null outside a mission, e.g. free flight
// on the development airfield).
//
// Lifecycle: attached by MissionsManager::InitMission to the manager's object, then Init
// builds the working copy of the mission (owned here, m_Mission is its handle). The engine's
// Start makes the subscriptions; the restart event or the manager's deactivation destroys
// the quest, which drops its subscriptions and frees the working copy. The kinds derive from
// CheckpointQuest.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "missions/Mission.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class AeroplaneController;

class Quest : public BehaviourSingleton<Quest>
{
public:
    SKY_COMPONENT(Quest)

    Ref<Mission> m_Mission;
    float m_MissionFailedDelay = 3.5f;
    bool m_IsInisdeGreenZone = false;
    Ref<AeroplaneController> m_AeroplaneController;
    bool crash = false;
    Vector3 m_PlayerLastPosition;
    int unlockedLevels = 0;

    // status "Start", "Complete" or "Failed", and the working copy's missionNumber.
    static inline Event<std::string, int> OnMissionStatusChanged;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_MissionFailedDelay); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void Init(Mission* mission);
    virtual void TutorialsSetup() {}
    virtual void InMissionProcess() {}
    virtual void MissionFailed();
    virtual void MissionCompleted();
    virtual void MissionCompleted(float delay, std::function<void()> action);

    void MissionRestartSelected();
    void InsideGreenZone(bool state) { m_IsInisdeGreenZone = state; }
    void MakeItCrash();
    bool IsCurrentMissionAnyKindOfDrop();
    void SetRunwayLights(bool state);
    Routine DelayAction(float delay, std::function<void()> action);

    // The working copy (null before Init).
    Mission* WorkingCopy() const { return m_WorkingCopy.get(); }

protected:
    void SetWorkingCopy(std::unique_ptr<Mission> copy);
    // Drops every subscription this quest and its working copy made; safe to call twice.
    virtual void Unsubscribe();

private:
    void CompletionCamera(bool landing);
    std::unique_ptr<Mission> m_WorkingCopy;
};
} // namespace sky
