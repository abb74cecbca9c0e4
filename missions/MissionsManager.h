#pragma once
// The mission catalogue of the gameplay scene and the mission being played.
//
// Lifecycle: one per gameplay scene (a BehaviourSingleton). currentMission is set when a
// mission starts and read by the aircraft, the HUD and the triggers; it is a handle and reads
// null once the mission object is gone. The set-up of missions is the missions work.

#include <vector>

#include "engine/core/Event.h"
#include "missions/Mission.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class InteractionManager;

class MissionsManager : public BehaviourSingleton<MissionsManager>
{
public:
    SKY_COMPONENT(MissionsManager)

    std::vector<Ref<Mission>> mission;
    Ref<Mission> currentMission;
    std::string m_SelectedMission;
    Ref<InteractionManager> interactionManager;

    static inline Event<> OnMissionSetupDone;

    void Visit(FieldVisitor& v) override;
    // The catalogue mission being played, or null outside a mission.
    Mission* GetCurrentMission() const { return currentMission.Get(); }
};
} // namespace sky
