#pragma once
// The rule set of the running mission. Exactly one quest is live while a mission is played;
// the flight code reaches it with Quest::Existing() (null outside a mission, e.g. free flight
// on the development airfield).
//
// Lifecycle: attached by the mission manager when a mission starts, destroyed on restart.
// m_Mission is the quest's working copy of the mission. The quest kinds come with the
// missions work.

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
    Ref<AeroplaneController> m_AeroplaneController;

    // status "Start", "Complete" or "Failed", and the working copy's missionNumber.
    static inline Event<std::string, int> OnMissionStatusChanged;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_MissionFailedDelay); }
};
} // namespace sky
