/*
 * Keeps a toggle's state, its graphic and its group in step. State changes from clicks and from
 * code meet in Set, which stores the state, has the group switch the others off, shows or hides
 * the graphic and only then raises the event, so its listeners see a finished change. A group
 * holds no list of members: it searches for the toggles that point to it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace sky
{
void Toggle::Visit(FieldVisitor& v)
{
    Selectable::Visit(v);
    SKY_FIELD_NAMED(v, "isOn", m_IsOn);
    SKY_FIELD_NAMED(v, "graphic", m_Graphic);
    SKY_FIELD_NAMED(v, "group", m_Group);
    SKY_FIELD_NAMED(v, "onValueChanged", onValueChanged);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGraphic(Graphic* g)
{
    m_Graphic = g;
    UpdateGraphic();
}

ToggleGroup* Toggle::group() const { return m_Group; }

void Toggle::SetGroup(ToggleGroup* group)
{
    m_Group = group;
    if (group && m_IsOn && isActiveAndEnabled())
        group->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool notify)
{
    if (on == m_IsOn)
    {
        UpdateGraphic();
        return;
    }
    // Stored before the group is told. The group turns the others off through SetIsOn(false), and
    // Set does not call the group for a toggle going off, so the round ends there.
    m_IsOn = on;
    if (on)
        if (ToggleGroup* g = m_Group)
            g->NotifyToggleOn(this);
    UpdateGraphic();
    if (notify)
        onValueChanged.Invoke(on);
}

void Toggle::UpdateGraphic()
{
    if (Graphic* g = m_Graphic)
        g->SetEnabled(m_IsOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& e)
{
    if (e.button != MouseButton::Left)
        return;
    Press();
}

bool Toggle::Press()
{
    if (!IsUsable())
        return false;
    ToggleGroup* g = m_Group;
    // The click counts as taken, hence true, though nothing changes and no event is raised.
    if (m_IsOn && g && !g->allowSwitchOff())
        return true; // the last one on in its group stays on
    Set(!m_IsOn, true);
    return true;
}

void ToggleGroup::Visit(FieldVisitor& v) { SKY_FIELD_NAMED(v, "allowSwitchOff", m_AllowSwitchOff); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle)
{
    for (Toggle* t : ActiveToggles())
        if (t != toggle)
            t->SetIsOn(false);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : FindObjectsOfType<Toggle>(true))
        if (t->group() == this && t->isOn())
            out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }
} // namespace sky
