#pragma once
// Graphic: the base of everything the interface draws (Image, Text). It carries the colour
// and whether the element catches the pointer (raycastTarget). A graphic whose component is
// disabled is neither drawn nor hit. Controls tint their target graphic through the run-time
// tint (not saved, not the colour field), so game code can keep setting colours freely.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace sky
{
class RectTransform;
struct UiDrawContext;

class Graphic : public Component
{
public:
    void Visit(FieldVisitor& v) override;

    Color color() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    // Alpha of the colour only (e.g. a mask image made nearly invisible but still touchable).
    void SetAlpha(float a) { m_Color.a = a; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    Color tint() const { return m_Tint; }
    void SetTint(const Color& c) { m_Tint = c; }

    RectTransform* rectTransform() const;

    // Adds this graphic's triangles for the current frame (called by the UI system).
    virtual void Populate(UiDrawContext& ctx) = 0;

protected:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    Color m_Tint = Color::White();
};
} // namespace sky
