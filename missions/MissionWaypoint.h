#pragma once
// The on-screen objective indicator. A BehaviourSingleton of the HUD; only the switch the
// flight and tutorial code use is here yet (the guidance work adds the tracking).

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class MissionWaypoint : public BehaviourSingleton<MissionWaypoint>
{
public:
    SKY_COMPONENT(MissionWaypoint)
    Ref<GameObject> WaypointObject;
    bool isDisabled = false;
    bool PointerState = false;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, WaypointObject); }
    void SetWayPointIndicator(bool state)
    {
        isDisabled = !state;
        if (GameObject* g = WaypointObject.Get())
            g->SetActive(state);
    }
};
} // namespace sky
