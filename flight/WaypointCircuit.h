#pragma once
// A closed route through an ordered list of waypoints (usually the children of the route's
// object): the route runs from each waypoint to the next and from the last back to the
// first, and is sampled by the distance travelled along it, smoothed through the waypoints
// (Catmull-Rom) or straight from one to the next.
//
// Lifecycle: a behaviour on the route's object. The route is cached from the waypoints'
// positions when the behaviour is created (Awake; CachePositionsAndDistances again after
// moving waypoints); a route of fewer than 2 waypoints is never cached and samples as the
// route's own position.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
struct RoutePoint
{
    Vector3 position;
    Vector3 direction;
};

class WaypointCircuit : public Behaviour
{
public:
    SKY_COMPONENT(WaypointCircuit)

    // The waypoints in order; empty in content: the object's children, in order.
    std::vector<Ref<Transform>> waypointList;
    bool smoothRoute = true;
    int numPoints = 0;
    std::vector<Vector3> points;
    std::vector<float> distances;
    float Length = 0;
    int editorVisualisationSubsteps = 100;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    void CachePositionsAndDistances();
    bool Cached() const { return numPoints >= 2 && distances.size() == static_cast<size_t>(numPoints) + 1; }
    RoutePoint GetRoutePoint(float dist) const;
    Vector3 GetRoutePosition(float dist) const;
    // The waypoints as they are used (the list, or the children).
    const std::vector<Ref<Transform>>& Waypoints() const { return waypointList; }
};
} // namespace sky
