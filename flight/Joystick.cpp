/*
 * Pointer drags and ShowDeflection both become an offset from m_StartPos, which places the knob
 * and is then turned into axis values. OnEnable settles which axes are in use and Start records
 * the rest position, so both have to run before input is handled. ShowDeflection does not look at
 * m_Held; a caller that should give way to a pointer asks IsHeld first.
 */
#include "flight/Joystick.h"
#include "progress/Screens.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "flight/ControlsController.h"
#include "flight/CrossPlatformInputManager.h"

namespace sky
{
namespace
{
Vector2 ScreenPositionOf(const GameObject* g)
{
    if (RectTransform* rt = g->GetComponent<RectTransform>())
        return rt->position();
    Vector3 p = g->transform()->position();
    return {p.x, p.y};
}
} // namespace

void Joystick::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, MovementRange);
    SKY_FIELD(v, axesToUse);
    SKY_FIELD(v, horizontalAxisName);
    SKY_FIELD(v, verticalAxisName);
    SKY_FIELD(v, handle);
    SKY_FIELD(v, debug);
}

void Joystick::OnEnable()
{
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    // An axis that already exists under this name is left in place and shared.
    if (m_UseX && !CrossPlatformInputManager::AxisExists(horizontalAxisName))
        CrossPlatformInputManager::RegisterVirtualAxis(std::make_unique<VirtualAxis>(horizontalAxisName));
    if (m_UseY && !CrossPlatformInputManager::AxisExists(verticalAxisName))
        CrossPlatformInputManager::RegisterVirtualAxis(std::make_unique<VirtualAxis>(verticalAxisName));
}

void Joystick::Start() { m_StartPos = ScreenPositionOf(gameObject()); }

void Joystick::OnDisable()
{
    // A stick disabled in mid-drag lets go here, so it does not count as held when it returns
    // without a pointer-up.
    m_Held = false;
    CrossPlatformInputManager::ClearAll();
}

void Joystick::Update()
{
    if (!debug)
        return;
    inputX = CrossPlatformInputManager::GetAxis(horizontalAxisName);
    inputY = CrossPlatformInputManager::GetAxis(verticalAxisName);
}

Vector2 Joystick::HandlePosition() const
{
    GameObject* h = handle.Get();
    return h ? ScreenPositionOf(h) : m_StartPos;
}

void Joystick::SetHandlePosition(Vector2 p)
{
    GameObject* h = handle.Get();
    if (!h)
        return;
    // Without a RectTransform just x and y change; the handle keeps its depth.
    if (RectTransform* rt = h->GetComponent<RectTransform>())
        rt->SetPosition(p);
    else
        h->transform()->SetPosition(Vector3(p.x, p.y, h->transform()->position().z));
}

void Joystick::UpdateVirtualAxes(Vector2 value)
{
    Vector2 delta = m_StartPos - value;
    delta.y = -delta.y;
    delta = delta / static_cast<float>(MovementRange);
    if (m_UseX)
        CrossPlatformInputManager::SetAxis(horizontalAxisName, -delta.x);
    if (m_UseY)
        CrossPlatformInputManager::SetAxis(verticalAxisName, delta.y * ControlsController::PlayerPitchSign());
}

void Joystick::ShowDeflection(Vector2 deflection)
{
    float range = static_cast<float>(MovementRange);
    Vector2 offset(m_UseX ? Mathf::Clamp(deflection.x, -1.0f, 1.0f) * range : 0.0f,
                   m_UseY ? Mathf::Clamp(deflection.y, -1.0f, 1.0f) * range : 0.0f);
    // The axes are computed from the requested position rather than read back from the handle, so
    // they are written even when there is no handle.
    SetHandlePosition(m_StartPos + offset);
    UpdateVirtualAxes(m_StartPos + offset);
}

void Joystick::OnDrag(const PointerEventData& data)
{
    TutorialInputs::Report("TakeOffJoyStick");
    TutorialInputs::Report("LandingJoyStick");
    TutorialInputs::Report("JoyStickPitch");
    TutorialInputs::Report("JoyStickRoll");
    m_Held = true;
    Vector2 newPos;
    if (m_UseX)
    {
        // The cast drops the fraction, which makes the axis move in whole steps: a drag of 37.8
        // counts as 37 and gives 0.37 at a range of 100, and one of 140 clamps to 100 and gives 1.
        int delta = static_cast<int>(data.position.x - m_StartPos.x);
        newPos.x = static_cast<float>(Mathf::Clamp(delta, -MovementRange, MovementRange));
    }
    if (m_UseY)
    {
        int delta = static_cast<int>(data.position.y - m_StartPos.y);
        newPos.y = static_cast<float>(Mathf::Clamp(delta, -MovementRange, MovementRange));
    }
    SetHandlePosition(m_StartPos + newPos);
    UpdateVirtualAxes(HandlePosition());
}

void Joystick::OnPointerUp(const PointerEventData&)
{
    m_Held = false;
    SetHandlePosition(m_StartPos);
    UpdateVirtualAxes(m_StartPos);
}
} // namespace sky
