/*
 * Moves a target along a route according to how far the aircraft has got. Start makes sure there
 * is a target, hands it to the pilot and calls Reset; Track then runs each frame, placing the
 * target from progressDistance and the smoothed speed before it moves progressDistance on. Without
 * a cached route or a target, Track does nothing.
 */
#include "flight/WaypointProgressTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "flight/AeroplaneAiControl.h"

namespace sky
{
void WaypointProgressTracker::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, circuit);
    SKY_FIELD(v, lookAheadForTargetOffset);
    SKY_FIELD(v, lookAheadForTargetFactor);
    SKY_FIELD(v, lookAheadForSpeedOffset);
    SKY_FIELD(v, lookAheadForSpeedFactor);
    SKY_FIELD(v, progressStyle);
    SKY_FIELD(v, pointToPointThreshold);
    SKY_FIELD(v, target);
}

void WaypointProgressTracker::OnEnable()
{
    if (!circuit)
    {
        // The route the aircraft belongs to, else the first in the scene.
        circuit = GetComponentInParent<WaypointCircuit>();
        if (!circuit)
            circuit = FindObjectOfType<WaypointCircuit>();
    }
}

void WaypointProgressTracker::Start()
{
    if (!target)
    {
        GameObject* g = GameObject::Create(gameObject()->GetName() + " Waypoint Target");
        target = g->transform();
        m_OwnTarget = true;
    }
    if (AeroplaneAiControl* pilot = GetComponent<AeroplaneAiControl>())
        pilot->SetTarget(target.Get());
    lastPosition = transform()->position();
    Reset();
}

void WaypointProgressTracker::OnDestroy()
{
    // A target assigned from outside is left alone; only one made by Start is destroyed.
    if (m_OwnTarget)
        if (Transform* t = target.Get())
            World::Destroy(t->gameObject());
}

void WaypointProgressTracker::Reset()
{
    progressDistance = 0;
    progressNum = 0;
    // A restart elsewhere is no speed.
    lastPosition = transform()->position();
    speed = 0;
    WaypointCircuit* c = circuit.Get();
    Transform* t = target.Get();
    // Point-to-point needs the target on a waypoint from the start, since Track moves it on only
    // once the aircraft is near it.
    if (progressStyle == ProgressStyle::PointToPoint && c && t && !c->Waypoints().empty())
        if (Transform* w = c->Waypoints()[0].Get())
            t->SetPositionAndRotation(w->position(), w->rotation());
}

void WaypointProgressTracker::Update() { Track(Time::deltaTime()); }

void WaypointProgressTracker::Track(float dt)
{
    WaypointCircuit* c = circuit.Get();
    Transform* t = target.Get();
    if (!c || !t || !c->Cached())
        return;
    Vector3 position = transform()->position();
    if (progressStyle == ProgressStyle::SmoothAlongRoute)
    {
        // Blending by dt evens out jumps in the measured speed: a frame of 0.02 s closes 2% of the
        // gap. A dt of zero has to be kept out of the division.
        if (dt > 0)
            speed = Mathf::Lerp(speed, (lastPosition - position).Magnitude() / dt, Mathf::Clamp01(dt));
        // With the default look-ahead values, progress 100 and speed 50 put the target at 100 + 5
        // + 5 = 110 and take its facing from 100 + 10 + 10 = 120.
        targetPoint = c->GetRoutePoint(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed);
        speedPoint = c->GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed);
        t->SetPosition(targetPoint.position);
        t->SetRotation(Quaternion::LookRotation(speedPoint.direction));
    }
    else
    {
        const auto& wps = c->Waypoints();
        if ((t->position() - position).Magnitude() < pointToPointThreshold && !wps.empty())
        {
            progressNum = (progressNum + 1) % static_cast<int>(wps.size());
            if (Transform* w = wps[static_cast<size_t>(progressNum)].Get())
                t->SetPositionAndRotation(w->position(), w->rotation());
        }
    }
    progressPoint = c->GetRoutePoint(progressDistance);
    Vector3 delta = progressPoint.position - position;
    // A negative dot product means the aircraft has passed the progress point, which then moves on
    // by half the gap: 4 m past moves it 2 m. It may run beyond the route's length, since sampling
    // wraps.
    if (Vector3::Dot(delta, progressPoint.direction) < 0)
        progressDistance += delta.Magnitude() * 0.5f;
    lastPosition = position;
}
} // namespace sky
