#pragma once
// The height above ground under the camera rig: shown on the dashboard, and the low-altitude
// warning once the aircraft has taken flight.
// Lifecycle: on the MainPlaneCam rig; GameController enables it at each aircraft announcement.
// The ray runs once per physics step; `hit` is the last ray hit (transient: its collider may go).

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
    float WarningAltitude_Upper = 30;
    float WarningAltitude_Lower = 0;
    float DistanceToGround = 0;
    Vector3 dir = Vector3::Down();
    float YOffset = 0;
    bool WheelsGrounded = false;
    // Whether the last step's ray hit, and how far.
    bool hitSomething = false;
    float hitDistance = 0;
    // Last state sent to the dashboard's warning (tests read it; the dashboard may hold it).
    bool warningOn = false;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

private:
    void SetWarning(bool state);
    Ref<AeroplaneController> m_Aeroplane;
    Dashboard* m_Dashboard = nullptr;
};
} // namespace sky
