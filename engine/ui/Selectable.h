#pragma once
// Selectable: the base of the controls the player presses (Button, Slider, Scrollbar, Toggle).
// It follows the pointers over and on it, and tints its target graphic (by default the
// Graphic on its own object) with the colour of its state: normal, highlighted (a mouse over
// it), pressed or disabled. A control is interactable when its own flag is on and every canvas
// group above lets it be; a control that is not ignores the player but still catches the
// pointer, so presses on it do not reach what lies behind.
// Subclasses override the pointer handlers and call the base version first.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace sky
{
struct ColorBlock
{
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    void Visit(FieldVisitor& v);
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    SKY_COMPONENT(Selectable)
    void Visit(FieldVisitor& v) override;

    enum class Transition
    {
        None,
        ColorTint
    };
    enum class SelectionState
    {
        Normal,
        Highlighted,
        Pressed,
        Disabled
    };

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    // The own flag and every canvas group above.
    bool IsInteractable() const;
    // Active, enabled and interactable: what a press needs to do anything.
    bool IsUsable() const { return isActiveAndEnabled() && IsInteractable(); }

    Transition transition() const { return m_Transition; }
    void SetTransition(Transition t) { m_Transition = t; }
    const ColorBlock& colors() const { return m_Colors; }
    void SetColors(const ColorBlock& c) { m_Colors = c; }
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { m_TargetGraphic = g; }
    SelectionState currentSelectionState() const;
    bool IsPressed() const { return !m_PointersDown.empty(); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Re-applies the tint of the current state (also called every frame).
    void ApplyTransition();

    bool m_Interactable = true;
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors;
    Ref<Graphic> m_TargetGraphic;
    std::vector<int> m_PointersDown;
    std::vector<int> m_PointersInside;
};
SKY_ENUM_NAMES(Selectable::Transition, "None", "ColorTint")
} // namespace sky
