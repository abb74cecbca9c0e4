/*
 * Keeps the ids of the pointers pressing the control and of those over it, and tints the target
 * graphic to match. The pointer handlers edit these lists and call ApplyTransition, which works
 * the state out anew through currentSelectionState, so no stored state can go stale. LateUpdate
 * repeats this, which is also how SetColors and SetTransition take effect.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/ui/CanvasGroup.h"

namespace sky
{
void ColorBlock::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "normalColor", normalColor);
    SKY_FIELD_NAMED(v, "highlightedColor", highlightedColor);
    SKY_FIELD_NAMED(v, "pressedColor", pressedColor);
    SKY_FIELD_NAMED(v, "disabledColor", disabledColor);
    SKY_FIELD_NAMED(v, "colorMultiplier", colorMultiplier);
}

void Selectable::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "interactable", m_Interactable);
    SKY_FIELD_NAMED(v, "transition", m_Transition);
    SKY_FIELD_NAMED(v, "colors", m_Colors);
    SKY_FIELD_NAMED(v, "targetGraphic", m_TargetGraphic);
}

void Selectable::SetInteractable(bool on)
{
    m_Interactable = on;
    ApplyTransition();
}

bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroup::For(gameObject()).interactable; }

Graphic* Selectable::targetGraphic() const
{
    if (Graphic* g = m_TargetGraphic.Get())
        return g;
    return GetComponent<Graphic>();
}

// The order of the tests sets the priority, with Disabled first. Pressed also needs a pointer
// inside, so sliding off a held control shows Normal and sliding back shows Pressed again.
Selectable::SelectionState Selectable::currentSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (!m_PointersDown.empty() && !m_PointersInside.empty())
        return SelectionState::Pressed;
    if (!m_PointersInside.empty())
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTransition()
{
    Graphic* g = targetGraphic();
    if (!g)
        return;
    // White clears the tint, so the colour of the last state does not stay on the graphic.
    if (m_Transition == Transition::None || !isActiveAndEnabled())
    {
        g->SetTint(Color::White());
        return;
    }
    Color c = m_Colors.normalColor;
    switch (currentSelectionState())
    {
    case SelectionState::Normal: c = m_Colors.normalColor; break;
    case SelectionState::Highlighted: c = m_Colors.highlightedColor; break;
    case SelectionState::Pressed: c = m_Colors.pressedColor; break;
    case SelectionState::Disabled: c = m_Colors.disabledColor; break;
    }
    g->SetTint(c * m_Colors.colorMultiplier);
}

void Selectable::OnPointerDown(const PointerEventData& e)
{
    if (!IsUsable() || e.button != MouseButton::Left)
        return;
    if (std::find(m_PointersDown.begin(), m_PointersDown.end(), e.pointerId) == m_PointersDown.end())
        m_PointersDown.push_back(e.pointerId);
    ApplyTransition();
}

void Selectable::OnPointerUp(const PointerEventData& e)
{
    // Not guarded by IsUsable: a control made non-interactable during a press must still drop the
    // id, or IsPressed would stay true.
    std::erase(m_PointersDown, e.pointerId);
    ApplyTransition();
}

void Selectable::OnPointerEnter(const PointerEventData& e)
{
    if (std::find(m_PointersInside.begin(), m_PointersInside.end(), e.pointerId) == m_PointersInside.end())
        m_PointersInside.push_back(e.pointerId);
    ApplyTransition();
}

void Selectable::OnPointerExit(const PointerEventData& e)
{
    std::erase(m_PointersInside, e.pointerId);
    ApplyTransition();
}

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable()
{
    // A release or exit missed while disabled would otherwise leave its id behind and show the
    // control as pressed or highlighted once enabled again.
    m_PointersDown.clear();
    m_PointersInside.clear();
    if (Graphic* g = targetGraphic())
        g->SetTint(Color::White());
}

// Canvas groups above can change at any time, so the state is looked at every frame.
void Selectable::LateUpdate() { ApplyTransition(); }
} // namespace sky
