/*
 * Flies the aircraft from four input axes, once per physics step. The mouse axes set a target bank
 * and nose angle, and the error left against AeroplaneController's angles goes to Move; yaw and
 * throttle pass through as read. The optional texts show the raw axis values, before they become
 * errors.
 */
#include "flight/AeroplaneUserControl4Axis.h"

#include <string>

#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/CrossPlatformInputManager.h"

namespace sky
{
void AeroplaneUserControl4Axis::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, maxRollAngle);
    SKY_FIELD(v, maxPitchAngle);
    SKY_FIELD(v, pitchText);
    SKY_FIELD(v, RollText);
}

void AeroplaneUserControl4Axis::Awake() { m_Aeroplane = GetComponent<AeroplaneController>(); }

void AeroplaneUserControl4Axis::FixedUpdate()
{
    float roll = CrossPlatformInputManager::GetAxis("Mouse X");
    float pitch = CrossPlatformInputManager::GetAxis("Mouse Y");
    m_AirBrakes = CrossPlatformInputManager::GetButton("Fire1");
    m_Yaw = CrossPlatformInputManager::GetAxis("Horizontal");
    m_Throttle = CrossPlatformInputManager::GetAxis("Vertical");
    Text* pt = pitchText.Get();
    Text* rt = RollText.Get();
    if (pt && rt)
    {
        pt->SetText(std::to_string(pitch));
        rt->SetText(std::to_string(roll));
    }
    AeroplaneController* ac = m_Aeroplane.Get();
    if (!ac)
        return;
    // Full deflection asks for 80 degrees, 1.396 rad. Level, the error clamps to 1; banked at 1.2
    // rad it is 0.196, so the command fades near the target.
    roll = Mathf::Clamp(roll * maxRollAngle * Mathf::Deg2Rad - ac->RollAngle, -1.0f, 1.0f);
    pitch = Mathf::Clamp(pitch * maxPitchAngle * Mathf::Deg2Rad - ac->PitchAngle, -1.0f, 1.0f);
    ac->Move(roll, pitch, m_Yaw, m_Throttle, m_AirBrakes);
}
} // namespace sky
