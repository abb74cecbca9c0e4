/*
 * Routes the pointer events to the static Press and Release, which set the virtual button first
 * and then tell the manager, if there is one. m_Held ties each release to this button's own press.
 * A scripted Press leaves it unset, so disabling the button does not undo that.
 */
#include "flight/BrakeButton.h"

#include "flight/ControlsController.h"
#include "flight/CrossPlatformInputManager.h"

namespace sky
{
void BrakeButton::Press()
{
    CrossPlatformInputManager::SetButtonDown("Brake");
    if (ControlsController* cc = ControlsController::Existing())
        cc->OnBrake();
}

void BrakeButton::Release()
{
    CrossPlatformInputManager::SetButtonUp("Brake");
    if (ControlsController* cc = ControlsController::Existing())
        cc->OffBrake();
}

void BrakeButton::OnPointerDown(const PointerEventData&)
{
    m_Held = true;
    Press();
}

void BrakeButton::OnPointerUp(const PointerEventData&)
{
    if (!m_Held)
        return;
    m_Held = false;
    Release();
}

void BrakeButton::OnDisable()
{
    if (!m_Held)
        return;
    m_Held = false;
    Release();
}
} // namespace sky
