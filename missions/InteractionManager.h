#pragma once
// Drops and pick-ups of the running mission. Attached by the mission manager with each
// mission; the drops work fills in the drop rules. Here: the per-objective table it is set
// up with and the switches the flight and quest code call.
//
// Lifecycle: attached by MissionsManager::InitMission, destroyed with the manager's object or
// on restart. The objective pointers are into the catalogue mission's list, good while the
// mission lives.

#include <vector>

#include "engine/core/Behaviour.h"
#include "missions/Mission.h"

namespace sky
{
class InteractionManager : public Behaviour
{
public:
    SKY_COMPONENT(InteractionManager)
    bool onceDroped = false;
    bool constantDropOn = false;

    void OnEnable() override;
    void OnDisable() override;
    void SetupDictionary(std::vector<Objective>& objectives);
    // The drop button offered for the current objective; the button and its drop come with the
    // drops work, here the offer is recorded.
    void DropLocationNearby() { dropOffered = true; }
    bool dropOffered = false;
    void SetCurrentConstantDrop_OFF() { constantDropOn = false; }
    void ToggleCurrentConstantDrop() { constantDropOn = !constantDropOn; }
    // How many objectives ask for a drop, pick or fire action.
    int InteractiveObjectiveCount() const { return m_Interactive; }

private:
    void OnRestart();
    int m_Interactive = 0;
};
} // namespace sky
