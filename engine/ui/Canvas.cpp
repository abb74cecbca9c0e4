/*
 * Turns a canvas's settings into pixels per canvas unit, and folds the canvas groups along an
 * object's parent chain into one effect. The window size is read from Input at each call, so scale
 * and size follow a resize with nothing stored. Both Visit methods bring their fields back into
 * range after a visitor has written them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
void Canvas::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "scaleMode", m_ScaleMode);
    SKY_FIELD_NAMED(v, "referenceResolution", m_ReferenceResolution);
    SKY_FIELD_NAMED(v, "matchWidthOrHeight", m_Match);
    SKY_FIELD_NAMED(v, "scaleFactor", m_ScaleFactor);
    SKY_FIELD_NAMED(v, "sortingOrder", m_SortingOrder);
    if (v.Writes())
    {
        m_Match = Mathf::Clamp01(m_Match);
        // Negated so that NaN fails the test as well as zero and negatives; size() divides by this
        // scale.
        if (!(m_ScaleFactor > 0.0f))
            m_ScaleFactor = 1.0f;
        if (!(m_ReferenceResolution.x > 0.0f) || !(m_ReferenceResolution.y > 0.0f))
            m_ReferenceResolution = {1920.0f, 1080.0f};
    }
}

bool Canvas::isRootCanvas() const
{
    for (const GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (UiRoles::Find<Canvas>(g, UiRoles::kCanvas))
            return false;
    return true;
}

float Canvas::ScaleFor(int w, int h) const
{
    if (m_ScaleMode == ScaleMode::ConstantPixelSize)
        return m_ScaleFactor;
    // The floor of 1 keeps log2 finite for a window of no width. With a 1920 x 1080 reference and
    // a 3840 x 1080 window, lw is 1 and lh is 0: match 0 gives 2, match 1 gives 1 and 0.5 gives
    // about 1.41.
    float lw = std::log2(std::max(1, w) / m_ReferenceResolution.x);
    float lh = std::log2(std::max(1, h) / m_ReferenceResolution.y);
    return std::exp2(lw + (lh - lw) * m_Match);
}

float Canvas::currentScale() const { return ScaleFor(Input::screenWidth(), Input::screenHeight()); }

Vector2 Canvas::size() const
{
    float s = currentScale();
    return {Input::screenWidth() / s, Input::screenHeight() / s};
}

void CanvasGroup::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "alpha", m_Alpha);
    SKY_FIELD_NAMED(v, "interactable", m_Interactable);
    SKY_FIELD_NAMED(v, "blocksRaycasts", m_BlocksRaycasts);
    SKY_FIELD_NAMED(v, "ignoreParentGroups", m_IgnoreParentGroups);
    if (v.Writes())
        m_Alpha = Mathf::Clamp01(m_Alpha);
}

void CanvasGroup::SetAlpha(float a) { m_Alpha = Mathf::Clamp01(a); }

CanvasGroup::Effect CanvasGroup::For(const GameObject* object)
{
    Effect e;
    for (const GameObject* g = object; g; g = g->Parent())
    {
        bool stop = false;
        for (Component* c : g->Components())
        {
            // The role bit is what makes the static_cast below valid.
            if (!(UiRoles::Of(c) & UiRoles::kCanvasGroup))
                continue;
            auto* cg = static_cast<CanvasGroup*>(c);
            if (!cg->enabled())
                continue;
            e.alpha *= cg->m_Alpha;
            e.interactable = e.interactable && cg->m_Interactable;
            e.blocksRaycasts = e.blocksRaycasts && cg->m_BlocksRaycasts;
            // Only noted here, so other groups on this object still count before the walk ends.
            stop = stop || cg->m_IgnoreParentGroups;
        }
        if (stop)
            break;
    }
    return e;
}
} // namespace sky
