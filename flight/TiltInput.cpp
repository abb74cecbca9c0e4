/*
 * Turns the direction of gravity in the accelerometer reading into a value from -1 to 1 and writes
 * it each frame to a virtual input. Enabling registers the named axis if it is missing, Update
 * feeds it through ValueFor, and disabling clears the shared virtual axes, so enabling again has
 * to register the axis anew.
 */
#include "flight/TiltInput.h"

#include <cmath>
#include <memory>

#include "engine/input/Input.h"
#include "flight/ControlsController.h"
#include "flight/CrossPlatformInputManager.h"

namespace sky
{
void TiltInput::AxisMapping::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, type);
    SKY_FIELD(v, axisName);
}

void TiltInput::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, mapping);
    SKY_FIELD(v, tiltAroundAxis);
    SKY_FIELD(v, fullTiltAngle);
    SKY_FIELD(v, centreAngleOffset);
}

void TiltInput::OnEnable()
{
    // The mouse mappings need no axis, and one that already exists is shared rather than
    // registered twice.
    if (mapping.type == AxisMapping::MappingType::NamedAxis && !CrossPlatformInputManager::AxisExists(mapping.axisName))
        CrossPlatformInputManager::RegisterVirtualAxis(std::make_unique<VirtualAxis>(mapping.axisName));
}

void TiltInput::OnDisable() { CrossPlatformInputManager::ClearAll(); }

float TiltInput::ValueFor(const Vector3& a) const
{
    float angle = 0;
    // A reading of about zero has no direction, so the angle stays 0 and the centre offset is left
    // out too.
    if (a.SqrMagnitude() >= 1e-10f)
    {
        angle = tiltAroundAxis == AxisOptions::ForwardAxis ? std::atan2(a.x, -a.y) * Mathf::Rad2Deg
                                                           : std::atan2(a.z, -a.y) * Mathf::Rad2Deg;
        angle += centreAngleOffset;
    }
    // With fullTiltAngle 25, an angle of 10 gives (10 + 25) / 50 = 0.7 and so 0.4; an angle of 30
    // gives 1.1, which the clamp holds at 1.
    float k = fullTiltAngle != 0 ? (angle + fullTiltAngle) / (2 * fullTiltAngle) : 0.0f;
    return 2 * Mathf::Clamp01(k) - 1;
}

void TiltInput::Update()
{
    float value = ValueFor(Input::acceleration());
    switch (mapping.type)
    {
    case AxisMapping::MappingType::NamedAxis:
        // The pitch axis follows the player's invert-pitch setting, as the stick does.
        if (mapping.axisName == "Vertical")
            value *= ControlsController::PlayerPitchSign();
        CrossPlatformInputManager::SetAxis(mapping.axisName, value);
        break;
    case AxisMapping::MappingType::MousePositionX:
        CrossPlatformInputManager::SetVirtualMousePositionX(value * static_cast<float>(Input::screenWidth()));
        break;
    case AxisMapping::MappingType::MousePositionY:
        CrossPlatformInputManager::SetVirtualMousePositionY(value * static_cast<float>(Input::screenWidth()));
        break;
    case AxisMapping::MappingType::MousePositionZ:
        CrossPlatformInputManager::SetVirtualMousePositionZ(value * static_cast<float>(Input::screenWidth()));
        break;
    }
}
} // namespace sky
