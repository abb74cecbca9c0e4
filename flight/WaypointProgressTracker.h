#pragma once
// Keeps a target point running ahead of its aircraft along a route (WaypointCircuit): the
// aircraft's pilot steers at the target, and the target moves on as the aircraft progresses,
// further ahead the faster it flies. In point-to-point style the target jumps from waypoint
// to waypoint instead, each time the aircraft comes within pointToPointThreshold of it.
//
// Lifecycle: a behaviour beside the AI pilot. On activation it takes the first route in the
// scene when none is set; on start it makes its target object (named after its own object
// followed by " Waypoint Target") when none is set, and hands it to the pilot. The target is
// a scene object of its own, destroyed with this behaviour's object.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "flight/WaypointCircuit.h"

namespace sky
{
enum class ProgressStyle
{
    SmoothAlongRoute = 0,
    PointToPoint = 1
};
SKY_ENUM_NAMES(ProgressStyle, "SmoothAlongRoute", "PointToPoint")

class WaypointProgressTracker : public Behaviour
{
public:
    SKY_COMPONENT(WaypointProgressTracker)

    Ref<WaypointCircuit> circuit;
    float lookAheadForTargetOffset = 5;
    float lookAheadForTargetFactor = 0.1f;
    float lookAheadForSpeedOffset = 10;
    float lookAheadForSpeedFactor = 0.2f;
    ProgressStyle progressStyle = ProgressStyle::SmoothAlongRoute;
    float pointToPointThreshold = 4;
    Ref<Transform> target;
    float progressDistance = 0;
    int progressNum = 0;
    Vector3 lastPosition;
    float speed = 0;
    RoutePoint targetPoint;
    RoutePoint speedPoint;
    RoutePoint progressPoint;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Reset();
    // Moves the target along the route for a frame of `dt` seconds (Update's body).
    void Track(float dt);

private:
    bool m_OwnTarget = false;
};
} // namespace sky
