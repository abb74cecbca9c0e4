#include "flight/AeroplaneUserControl2Axis.h"

#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/WorldEdge.h"

namespace sky
{
void AeroplaneUserControl2Axis::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, maxRollAngle);
    SKY_FIELD(v, maxPitchAngle);
}

void AeroplaneUserControl2Axis::Awake()
{
    m_Aeroplane = GetComponent<AeroplaneController>();
    // A new flight starts at rest with the throttle closed. A mission closed it when its
    // set-up began, and what the player did with it since stays.
    if (ControlsController* cc = ControlsController::Existing())
        if (!cc->TakePreparedFlight())
            cc->ResetThrottle(0);
}

void AeroplaneUserControl2Axis::FixedUpdate()
{
    roll = CrossPlatformInputManager::GetAxis("Horizontal");
    pitch = CrossPlatformInputManager::GetAxis("Vertical");
    // At the edge of the world the aircraft is turned back whatever the stick says.
    if (AeroplaneController* ac = m_Aeroplane.Get())
        if (WorldEdge* edge = WorldEdge::Current())
            edge->Steer(*ac, roll, pitch);
    // Yaw follows the raw stick, before it becomes an angle error.
    yaw = roll * 0.7f;
    m_AirBrakes = CrossPlatformInputManager::GetButton("Brake");
    m_Throttle = CrossPlatformInputManager::GetAxis("Throttle");
    AdjustInputForMobileControls(roll, pitch, m_Throttle);
    AeroplaneController* ac = m_Aeroplane.Get();
    if (ac && !ac->m_Immobilized)
        ac->Move(roll, pitch, yaw, m_Throttle, m_AirBrakes);
}

void AeroplaneUserControl2Axis::AdjustInputForMobileControls(float& rollValue, float& pitchValue,
                                                             float& throttleValue) const
{
    AeroplaneController* ac = m_Aeroplane.Get();
    if (!ac)
        return;
    float intendedRollAngle = rollValue * maxRollAngle * Mathf::Deg2Rad;
    float intendedPitchAngle = pitchValue * maxPitchAngle * Mathf::Deg2Rad;
    rollValue = Mathf::Clamp(intendedRollAngle - ac->RollAngle, -1.0f, 1.0f);
    pitchValue = Mathf::Clamp(intendedPitchAngle - ac->PitchAngle, -1.0f, 1.0f);
    float intendedThrottle = throttleValue * 0.5f + 0.5f;
    throttleValue = Mathf::Clamp(intendedThrottle - ac->Throttle, -1.0f, 1.0f);
}
} // namespace sky
