#pragma once
// Keyboard, mouse wheel and game controller for desktop players, writing the same virtual
// axes as the on-screen controls:
//   stick     arrow keys or W/A/S/D, or the controller's left stick (up/W pushes the nose down)
//   throttle  Shift / Ctrl, + / -, the mouse wheel, or the right / left trigger: moves the
//             throttle slider, so the on-screen slider follows
//   brake     B or Space, or the controller's A button (held)
// It writes the stick axes only while a key or the stick is in use (and once more, 0, on
// release), so the on-screen joystick and scripted input are not overridden.
// Lifecycle: a behaviour on the flight-controls canvas; reads the devices each frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class DesktopControls : public Behaviour
{
public:
    SKY_COMPONENT(DesktopControls)
    // Slider travel per second while a throttle key or trigger is held.
    float throttleRate = 0.5f;
    // Slider travel per wheel step.
    float wheelStep = 0.05f;
    float stickDeadZone = 0.15f;

    void Visit(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;

private:
    bool m_StickActive = false;
    bool m_BrakeHeld = false;
    float m_Throttle = 0.5f;
};
} // namespace sky
