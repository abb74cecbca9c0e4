#include "missions/WaypointController.h"

namespace sky
{
void WaypointController::Setup()
{
    if (m_SetUp)
        return;
    m_SetUp = true;
    m_waypointsDict.clear();
    for (const Waypoint& w : m_waypointsList)
    {
        if (GameObject* g = w.WaypointObject.Get())
            g->SetActive(false);
        m_waypointsDict.emplace(w.Name, w);
    }
}

void WaypointController::EnableWaypointObject(const std::string& key)
{
    // A mission can be set up in the frame the scene loads, before this Start has run.
    Setup();
    auto it = m_waypointsDict.find(key);
    if (it == m_waypointsDict.end())
        return;
    if (GameObject* g = it->second.WaypointObject.Get())
        g->SetActive(true);
}
} // namespace sky
