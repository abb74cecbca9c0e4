#pragma once
// The brake button: holds the virtual button "Brake" while pressed and tells the control-scheme
// manager (OnBrake on press, OffBrake on release).
// Lifecycle: on the brake button of each control scheme. Releasing is also done when the
// button is switched off mid-press, so the brake never sticks on.

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace sky
{
class BrakeButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler
{
public:
    SKY_COMPONENT(BrakeButton)
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

    // The same as a press and a release of the player (scripted input, desktop keys).
    static void Press();
    static void Release();

private:
    bool m_Held = false;
};
} // namespace sky
