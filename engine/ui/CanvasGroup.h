#pragma once
// CanvasGroup: fades and switches off a whole branch of the interface at once.
// alpha multiplies the colour of everything below; interactable false makes every control
// below ignore the player (it still catches the pointer); blocksRaycasts false lets the
// pointer through everything below to what lies behind. Nested groups multiply their alpha
// and combine their flags unless a group ignores the groups above it. A disabled group
// component has no effect.

#include "engine/core/Component.h"

namespace sky
{
class CanvasGroup final : public Component
{
public:
    SKY_COMPONENT(CanvasGroup)
    void Visit(FieldVisitor& v) override;

    float alpha() const { return m_Alpha; }
    void SetAlpha(float a);
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_IgnoreParentGroups = on; }

    // The combined effect of every enabled group on `object` and above it.
    struct Effect
    {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect For(const GameObject* object);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};
} // namespace sky
