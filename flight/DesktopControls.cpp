#include "flight/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"
#include "flight/BrakeButton.h"
#include "flight/ControlsController.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/Joystick.h"

namespace sky
{
namespace
{
float MoveTowards(float v, float target, float step)
{
    if (std::fabs(target - v) <= step)
        return target;
    return v + (target > v ? step : -step);
}
} // namespace

void DesktopControls::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, throttleRate);
    SKY_FIELD(v, wheelStep);
    SKY_FIELD(v, stickDeadZone);
    SKY_FIELD(v, stickRampTime);
    SKY_FIELD(v, stickReturnTime);
}

void DesktopControls::OnDisable()
{
    if (m_BrakeHeld)
        BrakeButton::Release();
    m_BrakeHeld = false;
    m_StickActive = false;
    m_KeyStick = {};
}

float DesktopControls::StepKeyAxis(float value, float target, float ramp, float ret, float dt)
{
    // Let go, or pushed the other way: first back to centre, at the quicker return rate.
    if (target == 0 || value * target < 0)
    {
        float back = MoveTowards(value, 0, ret * dt);
        if (back != 0 || target == 0)
            return back;
        // Through centre within this frame: the rest of the frame goes towards the new side.
        float used = std::fabs(value) / ret;
        return MoveTowards(0, target, ramp * std::max(0.0f, dt - used));
    }
    return MoveTowards(value, target, ramp * dt);
}

Joystick* DesktopControls::VisibleJoystick()
{
    Joystick* j = m_Joystick.Get();
    if (!j || !j->isActiveAndEnabled())
    {
        j = FindObjectOfType<Joystick>();
        m_Joystick = j;
    }
    return j;
}

void DesktopControls::WriteStick(Vector2 stick)
{
    // In the joystick scheme the knob moves with the keys and writes the axes itself.
    if (Joystick* j = VisibleJoystick())
    {
        if (!j->IsHeld())
            j->ShowDeflection(stick);
        return;
    }
    CrossPlatformInputManager::SetAxis("Horizontal", stick.x);
    CrossPlatformInputManager::SetAxis("Vertical", stick.y * ControlsController::PlayerPitchSign());
}

void DesktopControls::LateUpdate()
{
    auto key = [](Key k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
    const bool pad = Input::gamepadConnected();
    auto dpad = [pad](GamepadButton b) { return pad && Input::GetGamepadButton(b) ? 1.0f : 0.0f; };
    float tx = Mathf::Clamp(key(Key::RightArrow) + key(Key::D) + dpad(GamepadButton::DPadRight) - key(Key::LeftArrow) -
                                key(Key::A) - dpad(GamepadButton::DPadLeft),
                            -1.0f, 1.0f);
    float ty = Mathf::Clamp(key(Key::UpArrow) + key(Key::W) + dpad(GamepadButton::DPadUp) - key(Key::DownArrow) -
                                key(Key::S) - dpad(GamepadButton::DPadDown),
                            -1.0f, 1.0f);
    // The thumb moves in real time: a faster game speed does not make the keys twitchier.
    float dt = Time::unscaledDeltaTime();
    float sensitivity = ControlsController::PlayerStickSensitivity();
    float ramp = stickRampTime > 0 ? sensitivity / stickRampTime : 1e6f;
    float ret = stickReturnTime > 0 ? 1.0f / stickReturnTime : 1e6f;
    m_KeyStick.x = StepKeyAxis(m_KeyStick.x, tx, ramp, ret, dt);
    m_KeyStick.y = StepKeyAxis(m_KeyStick.y, ty, ramp, ret, dt);

    // Hidden controls (a cut scene, a manoeuvre, the end of the mission) do not steer.
    ControlsController* cc = ControlsController::Existing();
    if (cc && !cc->SchemeShown())
    {
        tx = ty = 0;
        m_KeyStick = {};
    }
    Vector2 stick = m_KeyStick;
    bool inUse = tx != 0 || ty != 0 || m_KeyStick.x != 0 || m_KeyStick.y != 0;
    if (!inUse && pad && (!cc || cc->SchemeShown()))
    {
        Vector2 s(Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY));
        float m = s.Magnitude();
        if (m > stickDeadZone)
        {
            // Full deflection just outside the dead zone; a higher sensitivity reaches far
            // deflections sooner, a lower one gives finer control round the centre.
            float k = std::min(1.0f, (m - stickDeadZone) / (1.0f - stickDeadZone));
            stick = s * (std::pow(k, 1.0f / sensitivity) / m);
            inUse = true;
        }
    }
    if (inUse)
    {
        WriteStick(stick);
        m_StickActive = true;
    }
    else if (m_StickActive)
    {
        WriteStick({});
        m_StickActive = false;
    }

    float up = std::max({key(Key::LeftShift), key(Key::RightShift), key(Key::Equals), key(Key::KeypadPlus)});
    float down = std::max({key(Key::LeftControl), key(Key::RightControl), key(Key::Minus), key(Key::KeypadMinus)});
    if (pad)
    {
        up = std::max(up, Input::GetGamepadAxis(GamepadAxis::RightTrigger));
        down = std::max(down, Input::GetGamepadAxis(GamepadAxis::LeftTrigger));
    }
    float change = (up - down) * throttleRate * Time::unscaledDeltaTime() + Input::mouseScrollDelta().y * wheelStep;
    if (change != 0)
    {
        Scrollbar* slider = cc ? cc->GetThrottle() : nullptr;
        if (slider)
            slider->SetValue(Mathf::Clamp01(slider->value() + change));
        else
        {
            m_Throttle = Mathf::Clamp01(m_Throttle + change);
            CrossPlatformInputManager::SetAxis("Throttle", m_Throttle * 2 - 1);
        }
    }

    bool brake =
        Input::GetKey(Key::B) || Input::GetKey(Key::Space) || (pad && Input::GetGamepadButton(GamepadButton::A));
    if (brake && !m_BrakeHeld)
        BrakeButton::Press();
    else if (!brake && m_BrakeHeld)
        BrakeButton::Release();
    m_BrakeHeld = brake;

    // The action button of drops, sprays and missiles (what the mission offers runs on a press).
    bool action =
        Input::GetKey(Key::F) || Input::GetKey(Key::Return) || (pad && Input::GetGamepadButton(GamepadButton::X));
    if (action && !m_ActionHeld)
        CrossPlatformInputManager::SetButtonDown("Action");
    else if (!action && m_ActionHeld)
        CrossPlatformInputManager::SetButtonUp("Action");
    m_ActionHeld = action;
}
} // namespace sky
