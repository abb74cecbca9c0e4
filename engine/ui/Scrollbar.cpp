#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
namespace
{
RectTransform* ContainerOf(RectTransform* handle)
{
    if (!handle)
        return nullptr;
    GameObject* p = handle->gameObject()->Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The handle's centre in the container's frame.
bool HandleCentre(RectTransform* handle, RectTransform* container, Vector2& out)
{
    UiFrame hf = UiLayout::FrameOf(handle->gameObject());
    Vector2 screen = hf.toScreen.Apply({hf.rect.x + hf.rect.width * 0.5f, hf.rect.y + hf.rect.height * 0.5f});
    return container->ScreenPointToLocal(screen, out);
}

} // namespace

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

int Scrollbar::Axis() const
{
    return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1;
}
bool Scrollbar::Reversed() const
{
    return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify)
{
    v = Mathf::Clamp01(v);
    if (m_NumberOfSteps > 1)
        v = std::round(v * (m_NumberOfSteps - 1)) / (m_NumberOfSteps - 1);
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

bool Scrollbar::MayDrag(const PointerEventData& e) const
{
    return IsUsable() && e.button == MouseButton::Left && ContainerOf(m_HandleRect);
}

void Scrollbar::OnPointerDown(const PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (!MayDrag(e))
        return;
    RectTransform* container = ContainerOf(m_HandleRect);
    Vector2 local, centre;
    m_Offset = {};
    if (m_HandleRect->ContainsScreenPoint(e.position) && container->ScreenPointToLocal(e.position, local) &&
        HandleCentre(m_HandleRect, container, centre))
        m_Offset = local - centre; // grabbed: keep the grab point under the finger
    else
        UpdateDrag(e); // pressed on the track: the handle comes to the finger
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(const PointerEventData& e)
{
    if (!MayDrag(e))
        return;
    m_Dragging = true;
}

void Scrollbar::OnDrag(const PointerEventData& e)
{
    if (!MayDrag(e))
        return;
    UpdateDrag(e);
}

void Scrollbar::OnEndDrag(const PointerEventData&) { m_Dragging = false; }

void Scrollbar::UpdateDrag(const PointerEventData& e)
{
    RectTransform* container = ContainerOf(m_HandleRect);
    Vector2 local;
    if (!container || !container->ScreenPointToLocal(e.position, local))
        return;
    Rect c = container->rect();
    int a = Axis();
    float length = a == 0 ? c.width : c.height;
    float handle = length * m_Size;
    float travel = length - handle;
    if (travel <= 0)
        return;
    float centre = (a == 0 ? local.x - m_Offset.x : local.y - m_Offset.y);
    float from = (a == 0 ? c.x : c.y);
    float v = (centre - handle * 0.5f - from) / travel;
    Set(Reversed() ? 1.0f - v : v, true);
}
} // namespace sky
