/*
 * Turns a value and a size into anchors for the handle, and pointer places on the track back into
 * a value. SetValue, SetNumberOfSteps and DragTo all go through Set, which clamps, snaps, moves
 * the handle and only then notifies. LateUpdate places the handle again, so values written by
 * Visit show too.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
void Scrollbar::Visit(FieldVisitor& v)
{
    Selectable::Visit(v);
    SKY_FIELD_NAMED(v, "handleRect", m_HandleRect);
    SKY_FIELD_NAMED(v, "direction", m_Direction);
    SKY_FIELD_NAMED(v, "value", m_Value);
    SKY_FIELD_NAMED(v, "size", m_Size);
    SKY_FIELD_NAMED(v, "numberOfSteps", m_NumberOfSteps);
    SKY_FIELD_NAMED(v, "onValueChanged", onValueChanged);
    if (v.Writes())
    {
        m_Value = Mathf::Clamp01(m_Value);
        m_Size = Mathf::Clamp01(m_Size);
        m_NumberOfSteps = std::max(0, m_NumberOfSteps);
    }
}

// The handle's parent is the track.
RectTransform* Scrollbar::Container() const
{
    RectTransform* handle = m_HandleRect;
    if (!handle)
        return nullptr;
    GameObject* p = handle->gameObject()->Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify)
{
    v = Mathf::Clamp01(v);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes 0.5. A count of 1 must not get
    // here, as it would divide by zero.
    if (m_NumberOfSteps > 1)
        v = std::round(v * (m_NumberOfSteps - 1)) / (m_NumberOfSteps - 1);
    // Compared after snapping, so a drag within one step raises no event.
    bool changed = v != m_Value;
    m_Value = v;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float s)
{
    m_Size = Mathf::Clamp01(s);
    UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int n)
{
    m_NumberOfSteps = std::max(0, n);
    Set(m_Value, true);
}
void Scrollbar::SetDirection(Direction d)
{
    m_Direction = d;
    UpdateVisuals();
}
void Scrollbar::SetHandleRect(RectTransform* r)
{
    m_HandleRect = r;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals()
{
    RectTransform* h = m_HandleRect;
    if (!h)
        return;
    // Value 0.25 and size 0.2 give start 0.2 and anchors 0.2..0.4, or 0.6..0.8 when reversed.
    float start = m_Value * (1.0f - m_Size);
    if (Reversed())
        h->SetAxisAnchors(Axis(), 1.0f - start - m_Size, 1.0f - start);
    else
        h->SetAxisAnchors(Axis(), start, start + m_Size);
}

void Scrollbar::Awake() { UpdateVisuals(); }

void Scrollbar::LateUpdate()
{
    Selectable::LateUpdate();
    UpdateVisuals();
}

// `along` is where the handle's centre goes; the handle's own length is taken off the travel.
void Scrollbar::DragTo(float along, const Rect& track)
{
    int a = Axis();
    float length = a == 0 ? track.width : track.height;
    float handle = length * m_Size;
    // On a track of 200 from 0 with size 0.2, the handle is 40 and the travel 160, so along 100
    // gives 0.5. A handle filling the track has no travel to divide by.
    float travel = length - handle;
    if (travel <= 0)
        return;
    float from = (a == 0 ? track.x : track.y);
    float v = (along - handle * 0.5f - from) / travel;
    Set(Reversed() ? 1.0f - v : v, true);
}
} // namespace sky
