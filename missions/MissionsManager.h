#pragma once
// The mission catalogue of the gameplay scene and the set-up of the mission being played.
//
// Lifecycle: one per gameplay scene (a BehaviourSingleton). Awake builds the catalogue from
// `mission`; Start selects the newest tutorial level. InitMission (called by the cut-scene
// manager on a start or restart) attaches the quest of the mission's kind and the drop
// manager to this object and runs the loading routine, which ends by raising
// OnMissionSetupDone. A mission whose object holds an inactive quest of its kind (its
// "QuestSettings") gets that copy's designer values on the quest attached for it, such as a
// stay-low mission's height limit. Deactivation destroys the quest. currentMission is a handle and reads
// null once the mission object is gone.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "missions/Mission.h"
#include "missions/Quest.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class InteractionManager;

class MissionsManager : public BehaviourSingleton<MissionsManager>
{
public:
    SKY_COMPONENT(MissionsManager)

    std::vector<Ref<Mission>> mission;
    bool m_MissionWasPlayedAlready = false;
    int m_DebugCurrentMission = 0;
    std::map<std::string, Ref<Mission>> missionsDictionary;
    Ref<Mission> currentMission;
    std::string m_SelectedMission;
    Ref<InteractionManager> interactionManager;
    // Seconds of each half of the loading cover (before and after the interstitial).
    float m_LoadingHalfTime = 1.25f;

    static inline Event<> OnMissionSetupDone;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void SetCurrentMission(const std::string& missionName, bool missionWasPlayedAlready);
    Mission* GetMission(const std::string& key) const;
    Mission* GetMission();
    Mission* GetCurrentMission() { return GetMission(); }
    void InitMission();
    Routine LoadingRoutine(bool showAd);
    // The camera at the spawn point and the throttle closed, before the set-up's wait.
    void PrepareFlight(Mission& m);
    // Copies of a marker template at `parent`'s place: with its rotation, or keeping the
    // template's own.
    static GameObject* InstantiateMissionObjects(const PrefabRef& objectTemplate, Transform* parent);
    static GameObject* InstantiateIndepenentMissionObjects(const PrefabRef& objectTemplate, Transform* parent);
    // Rebuilds the catalogue. Two missions with one name are a content error: the second is
    // left out and the returned message names it (also logged). Empty when all is well.
    // A mission that lacks what its kind needs (its target aircraft and route, its drop
    // object...) is a content error too (MissionContentCheck).
    std::string ConvertToDictionary();
    // The quest attached by the last InitMission, if it still lives.
    Quest* CurrentQuest() const { return m_Quest.Get(); }

private:
    // Attaches a quest of class T for `mission`, with the values of the mission's own settings
    // copy of T if it has one.
    template <class T> T* AttachQuest(Mission& mission);
    Ref<Quest> m_Quest;
};
} // namespace sky
