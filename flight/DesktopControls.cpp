#include "flight/DesktopControls.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"
#include "flight/BrakeButton.h"
#include "flight/ControlsController.h"
#include "flight/CrossPlatformInputManager.h"

namespace sky
{
void DesktopControls::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, throttleRate);
    SKY_FIELD(v, wheelStep);
    SKY_FIELD(v, stickDeadZone);
}

void DesktopControls::OnDisable()
{
    if (m_BrakeHeld)
        BrakeButton::Release();
    m_BrakeHeld = false;
    m_StickActive = false;
}

void DesktopControls::Update()
{
    auto key = [](Key k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
    float x = Mathf::Clamp(key(Key::RightArrow) + key(Key::D) - key(Key::LeftArrow) - key(Key::A), -1.0f, 1.0f);
    float y = Mathf::Clamp(key(Key::UpArrow) + key(Key::W) - key(Key::DownArrow) - key(Key::S), -1.0f, 1.0f);
    bool keysUsed = x != 0 || y != 0;
    if (!keysUsed && Input::gamepadConnected())
    {
        float sx = Input::GetGamepadAxis(GamepadAxis::LeftX);
        float sy = Input::GetGamepadAxis(GamepadAxis::LeftY);
        if (std::fabs(sx) > stickDeadZone || std::fabs(sy) > stickDeadZone)
        {
            x = sx;
            y = sy;
            keysUsed = true;
        }
    }
    if (keysUsed)
    {
        CrossPlatformInputManager::SetAxis("Horizontal", x);
        CrossPlatformInputManager::SetAxis("Vertical", y);
        m_StickActive = true;
    }
    else if (m_StickActive)
    {
        CrossPlatformInputManager::SetAxis("Horizontal", 0);
        CrossPlatformInputManager::SetAxis("Vertical", 0);
        m_StickActive = false;
    }

    float up = std::max({key(Key::LeftShift), key(Key::RightShift), key(Key::Equals), key(Key::KeypadPlus)});
    float down = std::max({key(Key::LeftControl), key(Key::RightControl), key(Key::Minus), key(Key::KeypadMinus)});
    if (Input::gamepadConnected())
    {
        up = std::max(up, Input::GetGamepadAxis(GamepadAxis::RightTrigger));
        down = std::max(down, Input::GetGamepadAxis(GamepadAxis::LeftTrigger));
    }
    float change = (up - down) * throttleRate * Time::unscaledDeltaTime() + Input::mouseScrollDelta().y * wheelStep;
    if (change != 0)
    {
        ControlsController* cc = ControlsController::Existing();
        Scrollbar* slider = cc ? cc->GetThrottle() : nullptr;
        if (slider)
            slider->SetValue(Mathf::Clamp01(slider->value() + change));
        else
        {
            m_Throttle = Mathf::Clamp01(m_Throttle + change);
            CrossPlatformInputManager::SetAxis("Throttle", m_Throttle * 2 - 1);
        }
    }

    bool brake = Input::GetKey(Key::B) || Input::GetKey(Key::Space) ||
                 (Input::gamepadConnected() && Input::GetGamepadButton(GamepadButton::A));
    if (brake && !m_BrakeHeld)
        BrakeButton::Press();
    else if (!brake && m_BrakeHeld)
        BrakeButton::Release();
    m_BrakeHeld = brake;
}
} // namespace sky
