/*
 * Turns an ordered set of waypoints into a closed loop that can be sampled by distance. Awake
 * fills an empty list and caches the positions with running distances; GetRoutePosition searches
 * that cache, and GetRoutePoint samples it twice to get a direction.
 */
#include "flight/WaypointCircuit.h"

#include <cmath>

namespace sky
{
void WaypointCircuit::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, waypointList);
    SKY_FIELD(v, smoothRoute);
}

void WaypointCircuit::Awake()
{
    if (waypointList.empty())
        for (Transform* child : transform()->children())
            waypointList.emplace_back(child);
    CachePositionsAndDistances();
}

void WaypointCircuit::CachePositionsAndDistances()
{
    std::vector<Vector3> at;
    for (const Ref<Transform>& w : waypointList)
        if (Transform* t = w.Get())
            at.push_back(t->position());
    points.clear();
    distances.clear();
    numPoints = 0;
    Length = 0;
    if (at.size() < 2)
        return;
    size_t n = at.size();
    float accumulated = 0;
    // The extra step repeats the first waypoint so that the closing leg has an end: a square of
    // side 10 gives distances 0, 10, 20, 30, 40.
    for (size_t k = 0; k <= n; ++k)
    {
        points.push_back(at[k % n]);
        if (k > 0)
            accumulated += (points[k] - points[k - 1]).Magnitude();
        distances.push_back(accumulated);
    }
    numPoints = static_cast<int>(n);
    Length = accumulated;
}

Vector3 WaypointCircuit::GetRoutePosition(float dist) const
{
    if (!Cached())
        return transform()->position();
    float length = Length > 0 ? Length : distances.back();
    // Waypoints all on one spot give a zero length, by which the wrap below would divide.
    if (length <= 0)
        return points[0];
    // Floor wraps negative distances too: on a loop of 40, 45 becomes 5 and -5 becomes 35.
    dist = dist - std::floor(dist / length) * length;
    int n = numPoints;
    int point = 0;
    while (point < n && distances[static_cast<size_t>(point)] < dist)
        ++point;
    // At dist 0 the search stops at point 0, so p1 wraps to the last waypoint and the span is
    // negative; i still comes out as 1, which gives the first waypoint.
    int p1 = (point - 1 + n) % n;
    int p2 = point;
    float span = distances[static_cast<size_t>(p2)] - distances[static_cast<size_t>(p1)];
    float i = span != 0 ? Mathf::Clamp01((dist - distances[static_cast<size_t>(p1)]) / span) : 0.0f;
    if (smoothRoute)
    {
        int p0 = (point - 2 + n) % n;
        int p3 = (point + 1) % n;
        p2 = p2 % n;
        const Vector3& P0 = points[static_cast<size_t>(p0)];
        const Vector3& P1 = points[static_cast<size_t>(p1)];
        const Vector3& P2 = points[static_cast<size_t>(p2)];
        const Vector3& P3 = points[static_cast<size_t>(p3)];
        return 0.5f * (2 * P1 + (P2 - P0) * i + (2 * P0 - 5 * P1 + 4 * P2 - P3) * (i * i) +
                       (3 * P1 - P0 - 3 * P2 + P3) * (i * i * i));
    }
    return Vector3::Lerp(points[static_cast<size_t>(p1)], points[static_cast<size_t>(p2)], i);
}

RoutePoint WaypointCircuit::GetRoutePoint(float dist) const
{
    Vector3 p = GetRoutePosition(dist);
    Vector3 d = (GetRoutePosition(dist + 0.1f) - p).Normalized();
    return {p, d};
}
} // namespace sky
