/*
 * Keeps one target index and moves the content's x towards it. Buttons and the wheel change the
 * index directly, while a drag moves the content itself and picks the index on release. Update
 * does the easing and stands aside while a drag is on, so the two never write the position
 * together.
 */
#include "menus/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sky
{
void ScrollSnap::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Content);
    SKY_FIELD(v, m_ItemSpacing);
    SKY_FIELD(v, m_EaseTime);
}

int ScrollSnap::ItemCount() const
{
    RectTransform* c = m_Content.Get();
    return c ? static_cast<int>(c->transform()->childCount()) : 0;
}

// Content moves left to show later items: at spacing 260, item 2 is centred at x = -520.
float ScrollSnap::XFor(int i) const { return -static_cast<float>(i) * m_ItemSpacing; }

int ScrollSnap::NearestTo(float x) const
{
    int n = ItemCount();
    if (n == 0 || m_ItemSpacing <= 0)
        return 0;
    return std::clamp(static_cast<int>(std::lround(-x / m_ItemSpacing)), 0, n - 1);
}

float ScrollSnap::Scale() const
{
    float s = 1;
    if (Canvas* c = GetComponentInParent<Canvas>())
        s = c->currentScale();
    // OnDrag divides by this, so zero or less becomes 1.
    return s > 0 ? s : 1;
}

// The inner max keeps the clamp's bounds in order for an empty list, where the upper one would be
// -1.
void ScrollSnap::ShowItem(int i) { m_Target = std::clamp(i, 0, std::max(0, ItemCount() - 1)); }

void ScrollSnap::ShowItemNow(int i)
{
    ShowItem(i);
    if (RectTransform* c = m_Content.Get())
        c->SetAnchoredPosition({XFor(m_Target), c->anchoredPosition().y});
}

void ScrollSnap::ScrollBy(int items) { ShowItem(m_Target + items); }

void ScrollSnap::Update()
{
    RectTransform* c = m_Content.Get();
    if (!c || m_Dragging)
        return;
    Vector2 p = c->anchoredPosition();
    float goal = XFor(m_Target);
    // The easing only approaches its goal, so the last half unit is jumped.
    if (std::fabs(p.x - goal) < 0.5f)
    {
        if (p.x != goal)
            c->SetAnchoredPosition({goal, p.y});
        return;
    }
    // Unscaled, so a list eases the same in a paused game.
    float k = 1 - std::exp(-Time::unscaledDeltaTime() * 3 / std::max(m_EaseTime, 0.01f));
    // After m_EaseTime seconds about 95% of the distance is covered (1 - e^-3), whatever the frame
    // rate.
    c->SetAnchoredPosition({p.x + (goal - p.x) * k, p.y});
}

void ScrollSnap::OnBeginDrag(const PointerEventData&) { m_Dragging = true; }

void ScrollSnap::OnDrag(const PointerEventData& e)
{
    RectTransform* c = m_Content.Get();
    if (!c)
        return;
    Vector2 p = c->anchoredPosition();
    // Half an item of overscroll at each end: three items at 260 allow x from -650 to 130.
    float lo = XFor(std::max(0, ItemCount() - 1)) - m_ItemSpacing * 0.5f, hi = m_ItemSpacing * 0.5f;
    c->SetAnchoredPosition({std::clamp(p.x + e.delta.x / Scale(), lo, hi), p.y});
}

void ScrollSnap::OnEndDrag(const PointerEventData&)
{
    m_Dragging = false;
    if (RectTransform* c = m_Content.Get())
        m_Target = NearestTo(c->anchoredPosition().x);
}

void ScrollSnap::OnScroll(const PointerEventData& e)
{
    if (e.scrollDelta.y != 0)
        ScrollBy(e.scrollDelta.y > 0 ? -1 : 1);
}
} // namespace sky
