#include "flight/GroundDistance.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/LayerMaskField.h"
#include "hud/DashboardController.h"
#include "progress/StaticVariables.h"

namespace sky
{
void GroundDistance::Visit(FieldVisitor& v)
{
    VisitLayerMask(v, "layerMask", layerMask);
    SKY_FIELD(v, WarningAltitude_Upper);
    SKY_FIELD(v, WarningAltitude_Lower);
}

void GroundDistance::Start()
{
    dir = transform()->TransformDirection(Vector3::Down());
    YOffset = transform()->localPosition().y;
    m_Dashboard = DashboardController::Existing();
    if (GameController* gc = GameController::Instance.Get())
        m_Aeroplane = gc->aeroplaneController;
    SetWarning(false);
}

void GroundDistance::SetWarning(bool state)
{
    warningOn = state;
    if (DashboardController* d = m_Dashboard.Get())
        d->TriggerAltitudeWarning(state);
}

void GroundDistance::FixedUpdate()
{
    RaycastHit hit;
    hitSomething = Physics::Raycast(transform()->position(), dir, hit, Mathf::Infinity, layerMask);
    if (!hitSomething)
        return;
    float d = hit.distance;
    hitDistance = d;
    float shown = d <= YOffset ? d : d - YOffset;
    DistanceToGround = shown;
    if (DashboardController* dash = m_Dashboard.Get())
        dash->SetGroundText(shown);

    if (!m_Aeroplane)
        if (GameController* gc = GameController::Instance.Get())
            m_Aeroplane = gc->aeroplaneController;
    AeroplaneController* ac = m_Aeroplane.Get();
    if (!ac)
        return;
    WheelsGrounded = ac->WheelsGrounded;
    if (!ac->m_HasTakenFlight)
        return;
    if (d <= WarningAltitude_Upper && !WheelsGrounded && !StaticVariables::DropAnimActive)
        SetWarning(true);
    else
    {
        SetWarning(false);
        ac->WheelsGrounded = false;
    }
}
} // namespace sky
