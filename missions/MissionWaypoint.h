#pragma once
// The on-screen objective indicator. A BehaviourSingleton of the HUD; here are the switch
// and the height offset above the objective that the missions set (the guidance work adds
// the tracking).

#include "engine/core/Event.h"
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
    Vector3 m_Offset;
    // Metres from the camera rig to the current objective, as last measured.
    float distanceFromCheckpoint = 0;

    // Raised every frame while the aircraft is nearer than the running mission's
    // InteractionRange to the current objective, or farther.
    static inline Event<> PlaneNearby;
    static inline Event<> PlaneGoneFar;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, WaypointObject);
        SKY_FIELD(v, m_Offset);
    }
    void SetWayPointIndicator(bool state)
    {
        isDisabled = !state;
        if (GameObject* g = WaypointObject.Get())
            g->SetActive(state);
    }
};
} // namespace sky
