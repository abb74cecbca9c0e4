#pragma once
// The per-mission groups of scene objects: each group is named after a mission and is
// switched on only when that mission is set up.
//
// Lifecycle: a BehaviourSingleton of the gameplay scene. Start deactivates every group and
// builds the dictionary; EnableWaypointObject runs at each mission set-up.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
struct Waypoint
{
    std::string Name;
    Ref<GameObject> WaypointObject;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, Name);
        SKY_FIELD(v, WaypointObject);
    }
};

class WaypointController : public BehaviourSingleton<WaypointController>
{
public:
    SKY_COMPONENT(WaypointController)
    std::vector<Waypoint> m_waypointsList;
    std::map<std::string, Waypoint> m_waypointsDict;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_waypointsList); }
    void Start() override { Setup(); }
    void EnableWaypointObject(const std::string& key);

private:
    void Setup();
    bool m_SetUp = false;
};
} // namespace sky
