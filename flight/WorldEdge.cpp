/*
 * Watches where the player's aircraft is heading relative to a disc and decides when to warn and
 * when to take over the stick. FixedUpdate passes the aircraft to Watch, which updates the warning
 * and the turning-back state; Steer only reads that state. Losing the aircraft, a crash or
 * disabling the edge clears both.
 */
#include "flight/WorldEdge.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"

namespace sky
{
void WorldEdge::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, center);
    SKY_FIELD(v, radius);
    SKY_FIELD(v, warnDistance);
    SKY_FIELD(v, turnBank);
    SKY_FIELD(v, turnPull);
    SKY_FIELD(v, headingOutAngle);
    SKY_FIELD(v, handBackAngle);
    SKY_FIELD(v, warning);
}

void WorldEdge::OnEnable() { s_Current = this; }

void WorldEdge::OnDisable()
{
    // Another edge may have become the current one since, and must stay registered.
    if (s_Current.Get() == this)
        s_Current.Reset();
    SetWarning(false);
    m_TurningBack = false;
}

void WorldEdge::SetWarning(bool on)
{
    m_Warning = on;
    if (GameObject* w = warning.Get(); w && w->activeSelf() != on)
        w->SetActive(on);
}

void WorldEdge::FixedUpdate()
{
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    if (!ac || ac->PlaneCrashed)
    {
        SetWarning(false);
        m_TurningBack = false;
        return;
    }
    Watch(*ac);
}

void WorldEdge::Watch(const AeroplaneController& ac)
{
    Vector3 p = ac.transform()->position();
    Vector3 out(p.x - center.x, 0, p.z - center.z);
    float distance = out.Magnitude();
    // The way the aircraft goes: its velocity when it has one, else its nose.
    Rigidbody* rb = ac.GetRigidbody();
    Vector3 heading = rb ? rb->velocity() : Vector3();
    heading.y = 0;
    // Below 1 m/s over the ground the velocity says little about direction, so the nose counts
    // instead.
    if (heading.SqrMagnitude() < 1)
    {
        heading = ac.transform()->forward();
        heading.y = 0;
    }
    // At the very centre there is no way inwards, and a nose pointing straight up or down has no
    // flat heading; neither can be normalised.
    if (distance < 1e-3f || heading.SqrMagnitude() < 1e-8f)
    {
        SetWarning(false);
        m_TurningBack = false;
        return;
    }
    Vector3 inward = out * (-1.0f / distance);
    Vector3 h = heading.Normalized();
    // Rounding can push the dot product just past 1, for which acos gives NaN. Flying straight out
    // gives 180 degrees, straight in gives 0.
    float off = std::acos(Mathf::Clamp(Vector3::Dot(h, inward), -1.0f, 1.0f)) * Mathf::Rad2Deg;

    // The two angles keep the state from flickering: by default a turn starts above 90 degrees off
    // and ends only at 30 or less.
    if (m_TurningBack)
        m_TurningBack = off > handBackAngle;
    else if (distance >= radius && off > headingOutAngle && ac.m_HasTakenFlight)
    {
        // The side is picked once, when the turn starts, and held until hand-back. Heading along
        // +z with the centre towards +x gives a positive y and a right turn; a heading straight
        // out gives about 0, where either side is as short.
        m_TurningBack = true;
        // The shorter way round: towards the side the centre is on.
        m_TurnSign = Vector3::Cross(h, inward).y >= 0 ? 1.0f : -1.0f;
    }
    SetWarning(m_TurningBack || (distance >= radius - warnDistance && off > headingOutAngle));
}

// Outside a turn the caller's stick values are left untouched.
bool WorldEdge::Steer(const AeroplaneController&, float& horizontal, float& vertical) const
{
    if (!m_TurningBack)
        return false;
    horizontal = turnBank * m_TurnSign;
    vertical = turnPull;
    return true;
}
} // namespace sky
