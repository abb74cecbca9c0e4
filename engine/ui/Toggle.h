#pragma once
// Toggle: an on/off control. A click flips isOn (within a ToggleGroup, clicking an "on" toggle
// keeps it on unless the group allows switching all off). The graphic (a check mark) is shown
// while on. onValueChanged is raised with the new state on every change (not through
// SetIsOnWithoutNotify).

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    SKY_COMPONENT(Toggle)
    void Visit(FieldVisitor& v) override;

    UIEvent<bool> onValueChanged;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return m_Graphic; }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& e) override;
    // A click from code, as the player would make it.
    bool Press();
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool m_IsOn = true;
    Ref<Graphic> m_Graphic;
    Ref<ToggleGroup> m_Group;
};

// ToggleGroup: at most one of its toggles is on.
class ToggleGroup : public Component
{
public:
    SKY_COMPONENT(ToggleGroup)
    void Visit(FieldVisitor& v) override;
    bool allowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_AllowSwitchOff = on; }
    // Turns every other toggle of the group off (their events are raised).
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;

private:
    bool m_AllowSwitchOff = false;
};
} // namespace sky
