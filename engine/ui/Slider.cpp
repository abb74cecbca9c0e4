/*
 * Keeps one value within a range and shows it through the anchors of a fill and a handle. Setters
 * and drags meet in Set, which clamps, stores, updates the visuals and then raises the event.
 * UpdateVisuals turns the value into a 0 to 1 position, and DragTo does the reverse. LateUpdate
 * applies the anchors again, so they also follow fields loaded through Visit.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace sky
{
namespace
{
RectTransform* ParentRect(RectTransform* r)
{
    if (!r)
        return nullptr;
    GameObject* p = r->gameObject()->Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

} // namespace

void Slider::Visit(FieldVisitor& v)
{
    Selectable::Visit(v);
    SKY_FIELD_NAMED(v, "fillRect", m_FillRect);
    SKY_FIELD_NAMED(v, "handleRect", m_HandleRect);
    SKY_FIELD_NAMED(v, "direction", m_Direction);
    SKY_FIELD_NAMED(v, "minValue", m_MinValue);
    SKY_FIELD_NAMED(v, "maxValue", m_MaxValue);
    SKY_FIELD_NAMED(v, "wholeNumbers", m_WholeNumbers);
    SKY_FIELD_NAMED(v, "value", m_Value);
    SKY_FIELD_NAMED(v, "onValueChanged", onValueChanged);
    // Clamping comes last because it needs the range and wholeNumbers read above. It raises no
    // event.
    if (v.Writes())
        m_Value = Clamp(m_Value);
}

float Slider::Clamp(float v) const
{
    // Sorting the ends lets minValue exceed maxValue: 10 and 0 still clamp to 0..10.
    float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = Mathf::Clamp(v, lo, hi);
    return m_WholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const
{
    // Equal ends leave no span to divide by, so the value counts as the start.
    if (m_MaxValue == m_MinValue)
        return 0.0f;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, m_Value);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(m_MinValue, m_MaxValue, n)); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify)
{
    v = Clamp(v);
    // Compared after clamping, so setting 5 on a 0..1 slider already at 1 raises nothing.
    bool changed = v != m_Value;
    m_Value = v;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

void Slider::SetMinValue(float v)
{
    m_MinValue = v;
    // Setting the value again pulls it into the new range: 0.2 with a minimum of 0.5 becomes 0.5
    // and notifies.
    Set(m_Value, true);
}
void Slider::SetMaxValue(float v)
{
    m_MaxValue = v;
    Set(m_Value, true);
}
void Slider::SetWholeNumbers(bool on)
{
    m_WholeNumbers = on;
    Set(m_Value, true);
}
void Slider::SetDirection(Direction d)
{
    m_Direction = d;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r)
{
    m_FillRect = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r)
{
    m_HandleRect = r;
    UpdateVisuals();
}

RectTransform* Slider::Container() const
{
    if (RectTransform* c = ParentRect(m_HandleRect))
        return c;
    return ParentRect(m_FillRect);
}

void Slider::UpdateVisuals()
{
    float n = normalizedValue();
    int a = Axis();
    if (RectTransform* fill = m_FillRect)
    {
        Image* img = fill->GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled)
        {
            img->SetFillAmount(n);
            // The fill amount does the cutting here, so the rectangle keeps the full axis.
            fill->SetAxisAnchors(a, 0.0f, 1.0f);
        }
        else if (Reversed())
            fill->SetAxisAnchors(a, 1.0f - n, 1.0f);
        else
            fill->SetAxisAnchors(a, 0.0f, n);
    }
    if (RectTransform* handle = m_HandleRect)
    {
        float p = Reversed() ? 1.0f - n : n;
        handle->SetAxisAnchors(a, p, p);
    }
}

void Slider::Awake() { UpdateVisuals(); }

void Slider::LateUpdate()
{
    Selectable::LateUpdate();
    UpdateVisuals();
}

// `along` is where the handle, a point, goes.
void Slider::DragTo(float along, const Rect& track)
{
    int a = Axis();
    float length = a == 0 ? track.width : track.height;
    if (length <= 0)
        return;
    // A track at 100 of length 200 dragged to 150 gives 0.25, or 0.75 when reversed.
    float p = Mathf::Clamp01((along - (a == 0 ? track.x : track.y)) / length);
    SetNormalizedValue(Reversed() ? 1.0f - p : p);
}
} // namespace sky
