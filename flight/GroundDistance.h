#pragma once
// The height above ground under the camera rig, shown on the dashboard, and the ground-
// proximity warning ("PULL UP") once the aircraft has taken flight.
//
// The warning is about ground coming at the aircraft, not ground below it: it looks along the
// flight path and warns when the path meets the ground within WarningTime seconds and the
// aircraft closes on that ground at WarningClosureSpeed or more. A take-off, a low pass or a
// normal approach (which closes on the runway at a few metres per second) stays quiet; a dive,
// a steep descent or a hillside ahead does not. It stays off with the wheels on the ground and
// during drop animations.
//
// Lifecycle: on the MainPlaneCam rig; GameController enables it at each aircraft announcement.
// The rays run once per physics step; `hit` values are transient (their colliders may go).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/math/Vector.h"
#include "progress/Screens.h"

namespace sky
{
class AeroplaneController;
class Dashboard;

class GroundDistance : public Behaviour
{
public:
    SKY_COMPONENT(GroundDistance)
    LayerMask layerMask;
    // The height band of the original rule (warn below it). Every take-off and landing passes
    // through it, so it no longer decides; kept because the content sets it.
    float WarningAltitude_Upper = 30;
    float WarningAltitude_Lower = 0;
    // Seconds of flight path ahead that are checked for ground.
    float WarningTime = 4;
    // Metres per second towards the ground (along its normal) from which it counts as coming
    // at the aircraft.
    float WarningClosureSpeed = 6;

    float DistanceToGround = 0;
    Vector3 dir = Vector3::Down();
    float YOffset = 0;
    bool WheelsGrounded = false;
    // Whether the last step's straight-down ray hit, and how far.
    bool hitSomething = false;
    float hitDistance = 0;
    // The last step's look along the flight path: seconds to the ground it meets (-1: none
    // within WarningTime) and the speed of closing on it.
    float timeToImpact = -1;
    float closureSpeed = 0;
    // Last state sent to the dashboard's warning (tests read it; the dashboard may hold it).
    bool warningOn = false;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

private:
    void SetWarning(bool state);
    bool GroundComingAt(const AeroplaneController& ac);
    Ref<AeroplaneController> m_Aeroplane;
    Dashboard* m_Dashboard = nullptr;
};
} // namespace sky
