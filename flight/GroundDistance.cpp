/*
 * Casts two rays per physics step from the camera rig. The first goes downward and feeds the
 * height display; the second, in GroundComingAt, follows the aircraft's velocity and decides the
 * warning. The second is reached only if the first hit something and the aircraft has taken
 * flight.
 */
#include "flight/GroundDistance.h"
#include "progress/Screens.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/LayerMaskField.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Slower than this (metres per second) there is no flight path to look along.
constexpr float kMinPathSpeed = 1.0f;
} // namespace

void GroundDistance::Visit(FieldVisitor& v)
{
    VisitLayerMask(v, "layerMask", layerMask);
    SKY_FIELD(v, WarningAltitude_Upper);
    SKY_FIELD(v, WarningAltitude_Lower);
    SKY_FIELD(v, WarningTime);
    SKY_FIELD(v, WarningClosureSpeed);
}

void GroundDistance::Start()
{
    // The world direction is worked out once here, so the height ray does not swing with the rig
    // when it tilts later.
    dir = transform()->TransformDirection(Vector3::Down());
    YOffset = transform()->localPosition().y;
    m_Dashboard = Dashboard::Existing();
    if (GameController* gc = GameController::Instance.Get())
        m_Aeroplane = gc->aeroplaneController;
    SetWarning(false);
}

void GroundDistance::SetWarning(bool state)
{
    warningOn = state;
    if (Dashboard* d = m_Dashboard)
        d->TriggerAltitudeWarning(state);
}

bool GroundDistance::GroundComingAt(const AeroplaneController& ac)
{
    // Cleared first, so each early return leaves the values that mean no ground ahead.
    timeToImpact = -1;
    closureSpeed = 0;
    Rigidbody* rb = ac.GetRigidbody();
    Vector3 v = rb ? rb->velocity() : Vector3();
    float speed = v.Magnitude();
    if (speed < kMinPathSpeed || WarningTime <= 0)
        return false;
    RaycastHit ahead;
    // At 50 m/s and a WarningTime of 4 the ray is 200 m long, and a hit at 100 m is 2 seconds
    // away. Over flat ground the closure speed is the sink rate: sinking at 3 stays under a limit
    // of 6, sinking at 10 reaches it.
    if (!Physics::Raycast(transform()->position(), v / speed, ahead, speed * WarningTime, layerMask))
        return false;
    timeToImpact = ahead.distance / speed;
    closureSpeed = -Vector3::Dot(v, ahead.normal);
    return closureSpeed >= WarningClosureSpeed;
}

void GroundDistance::FixedUpdate()
{
    RaycastHit hit;
    hitSomething = Physics::Raycast(transform()->position(), dir, hit, Mathf::Infinity, layerMask);
    if (!hitSomething)
        return;
    float d = hit.distance;
    hitDistance = d;
    // Takes off the sensor's own mounting height without going negative: with an offset of 3, a
    // distance of 10 shows 7 and a distance of 2 shows 2.
    float shown = d <= YOffset ? d : d - YOffset;
    DistanceToGround = shown;
    if (Dashboard* dash = m_Dashboard)
        dash->SetGroundText(shown);

    // Start may have run before an aircraft was announced, and a destroyed aircraft makes the
    // handle read null, so it is looked up again here.
    if (!m_Aeroplane)
        if (GameController* gc = GameController::Instance.Get())
            m_Aeroplane = gc->aeroplaneController;
    AeroplaneController* ac = m_Aeroplane.Get();
    if (!ac)
        return;
    WheelsGrounded = ac->WheelsGrounded;
    if (!ac->m_HasTakenFlight)
        return;
    // The aircraft keeps its own grounded flag from its wheels; the sensor only reads it.
    SetWarning(!WheelsGrounded && !StaticVariables::DropAnimActive && GroundComingAt(*ac));
}
} // namespace sky
