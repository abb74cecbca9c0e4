#pragma once
// Button: a control that raises onClick when the player clicks or taps it (pointer down and up
// on it, without dragging away), if it is active and interactable.
// Press() is the same click from code; onClick.Invoke() raises the event unconditionally.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class Button : public Selectable, public IPointerClickHandler
{
public:
    SKY_COMPONENT(Button)
    void Visit(FieldVisitor& v) override;

    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    // Clicks the button as the player would: nothing when inactive or not interactable.
    // Returns whether the click happened.
    bool Press();
};
} // namespace sky
