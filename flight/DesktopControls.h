#pragma once
// Keyboard, mouse wheel and game controller for desktop players, writing the same virtual
// axes as the on-screen controls:
//   stick     arrow keys or W/A/S/D (or the controller's d-pad), or the controller's left stick
//             (up/W pushes the nose down, unless the player inverts pitch)
//   throttle  Shift / Ctrl, + / -, the mouse wheel, or the right / left trigger: moves the
//             throttle slider, so the on-screen slider follows
//   brake     B or Space, or the controller's A button (held)
//
// Keys move the stick the way a thumb does: while a key is held the stick travels towards full
// deflection (stickRampTime from centre to full, shorter with a higher sensitivity setting),
// and once it is let go the stick returns to centre (stickReturnTime from full). So a tap
// gives a small correction and a held key a full one. The on-screen knob shows where the stick
// is; in the tilt scheme the keys steer just the same, over the tilt reading.
// It writes the stick axes only while a key or the controller's stick is in use (and once
// more, 0, when the stick is back at centre), so the on-screen joystick and scripted input are
// not overridden; a pointer holding the on-screen knob wins over the keys.
//
// Lifecycle: a behaviour on the flight-controls canvas; reads the devices after every frame's
// updates (so it comes after the tilt reader).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class Joystick;

class DesktopControls : public Behaviour
{
public:
    SKY_COMPONENT(DesktopControls)
    // Slider travel per second while a throttle key or trigger is held.
    float throttleRate = 0.5f;
    // Slider travel per wheel step.
    float wheelStep = 0.05f;
    float stickDeadZone = 0.15f;
    // Seconds from centre to full deflection while a stick key is held (at sensitivity 1).
    float stickRampTime = 1.0f;
    // Seconds from full deflection back to centre once the keys are let go.
    float stickReturnTime = 0.3f;

    void Visit(FieldVisitor& v) override;
    void LateUpdate() override;
    void OnDisable() override;

    // Where the keys have moved the stick (-1..1 per axis, x right, y up = nose down).
    Vector2 KeyStick() const { return m_KeyStick; }

    // One frame of the keys' stick along one axis: towards `target` (-1, 0 or 1) at `ramp` per
    // second, back towards centre at `ret` per second when the key is let go or reversed.
    static float StepKeyAxis(float value, float target, float ramp, float ret, float dt);

private:
    void WriteStick(Vector2 stick);
    Joystick* VisibleJoystick();
    Vector2 m_KeyStick;
    bool m_StickActive = false;
    bool m_BrakeHeld = false;
    bool m_ActionHeld = false;
    float m_Throttle = 0;
    Ref<Joystick> m_Joystick;
};
} // namespace sky
