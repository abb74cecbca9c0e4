/*
 * Checks a mission's objectives against the templates they name and returns the first problem as
 * readable text, with an empty string meaning that nothing was found. CheckMissionContent walks
 * the objectives in order, first testing the marker for the mission's type and then the object the
 * player is handed. The helpers above it open a template through Content::Inspect and look for the
 * needed components and tags.
 */
#include "missions/MissionContentCheck.h"

#include <functional>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "flight/AiAeroplaneController.h"
#include "flight/WaypointCircuit.h"
#include "missions/Bullet.h"
#include "missions/Mission.h"
#include "missions/MissionColliderFire.h"

namespace sky
{
namespace
{
// Depth-first search that includes g itself and stops at the first match.
bool TaggedBelow(const GameObject& g, const char* tag)
{
    if (g.CompareTag(tag))
        return true;
    for (Transform* c : g.transform()->children())
        if (TaggedBelow(*c->gameObject(), tag))
            return true;
    return false;
}

// What the template at `path` lacks for `needs`, or empty.
std::string Inspected(const std::string& path, const std::function<std::string(const GameObject&)>& needs)
{
    std::string problem;
    // The callback fills the local by reference while Inspect runs. A template that cannot be
    // inspected yields the status error in place of the callback's finding.
    Status s = Content::Inspect(path, [&](const GameObject& root) { problem = needs(root); });
    if (!s)
        return s.Error();
    return problem;
}

std::string TargetAircraft(const GameObject& root)
{
    AiAeroplaneController* ai = root.GetComponentInChildren<AiAeroplaneController>(true);
    if (!ai)
        return "no target aircraft (an AiAeroplaneController)";
    // A route above the aircraft takes precedence; only without one is the whole template
    // searched.
    WaypointCircuit* route = ai->GetComponentInParent<WaypointCircuit>();
    if (!route)
        route = root.GetComponentInChildren<WaypointCircuit>(true);
    if (!route)
        return "no route (a WaypointCircuit) for its aircraft";
    // An explicit waypoint list wins, and without one the route's children are the waypoints. For
    // example, three children of which one is the aircraft count as 2 and pass, while two children
    // with the aircraft among them count as 1 and fail. The subtraction cannot go below zero,
    // since the aircraft is itself one of the children counted.
    size_t waypoints = route->waypointList.empty() ? route->transform()->children().size() : route->waypointList.size();
    // The aircraft itself is one of the route object's children when it flies under it.
    if (route->waypointList.empty() && ai->transform()->parent() == route->transform())
        --waypoints;
    if (waypoints < 2)
        return "a route with fewer than 2 waypoints";
    return {};
}
} // namespace

std::string CheckMissionContent(Mission& m)
{
    using Kind = Enums::InteractableObjectType;
    const std::string who = "mission \"" + m.name + "\": objective ";
    int i = 0;
    for (Objective& o : m.MissionObjectives)
    {
        // Objectives are numbered from 1 in the messages, as in: objective 2 has no location
        // (ObjectiveLocation).
        ++i;
        const std::string at = who + std::to_string(i) + " ";
        if (!o.ObjectiveLocation)
            return at + "has no location (ObjectiveLocation)";
        const std::string& marker = o.CheckPointObject.Path();
        std::string problem;
        switch (m.MissionType)
        {
        case Enums::MissionType::Secrets:
        case Enums::MissionType::Escort:
        case Enums::MissionType::AttackPlanes:
        case Enums::MissionType::RefuelingQuest:
            if (marker.empty())
                return at + "has no target (CheckPointObject)";
            problem = Inspected(marker, [&](const GameObject& root) {
                std::string p = TargetAircraft(root);
                // The green zone is looked for only when the aircraft and its route passed, so the
                // earlier problem is the one reported.
                if (p.empty() && m.MissionType == Enums::MissionType::RefuelingQuest &&
                    !TaggedBelow(root, "MissionCubeArea"))
                    p = "no green zone (a volume tagged \"MissionCubeArea\")";
                return p;
            });
            break;
        case Enums::MissionType::FireRescue:
            if (marker.empty())
                return at + "has no fire (CheckPointObject)";
            problem = Inspected(marker, [](const GameObject& root) -> std::string {
                MissionColliderFire* fire = root.GetComponentInChildren<MissionColliderFire>(true);
                // The tag must sit on the same object as the fire component, and only the first
                // such component found is tested.
                if (!fire || !fire->gameObject()->CompareTag("TargetPosition"))
                    return "no fire (a MissionColliderFire tagged \"TargetPosition\")";
                return {};
            });
            break;
        // Other mission types ask nothing of the marker here, but the drop check further down
        // still applies to them.
        default: break;
        }
        if (!problem.empty())
            return at + "(" + marker + ") has " + problem;
        if (o.InteractableObjectType == Kind::None)
            continue;
        if (o.InteractableObject.Empty())
            return at + "asks for a " + EnumName(o.InteractableObjectType) +
                   " but names no object for it (InteractableObject)";
        const std::string& object = o.InteractableObject.Path();
        // Only a missile's template is opened; for the other kinds it is enough that an object is
        // named. The problem string is still empty at this point, because any marker problem has
        // returned above.
        if (o.InteractableObjectType == Kind::MissileFire)
            problem = Inspected(object, [](const GameObject& root) -> std::string {
                return root.GetComponentInChildren<Bullet>(true) ? "" : "no missile (a Bullet)";
            });
        if (!problem.empty())
            return at + "(" + object + ") has " + problem;
        // A drop objective without a marker passes. When there is one, its root must carry the
        // tag, and a tagged child does not count.
        if ((o.InteractableObjectType == Kind::Drop || o.InteractableObjectType == Kind::DropOnce) && !marker.empty())
            problem = Inspected(marker, [](const GameObject& root) -> std::string {
                return root.CompareTag("TargetPosition") ? ""
                                                         : "no drop target (a root volume tagged \"TargetPosition\")";
            });
        if (!problem.empty())
            return at + "(" + marker + ") has " + problem;
    }
    return {};
}
} // namespace sky
