#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/detail/UiInternal.h"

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
    if (v.Writes())
        m_Value = Clamp(m_Value);
}

int Slider::Axis() const
{
    return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1;
}
bool Slider::Reversed() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

float Slider::Clamp(float v) const
{
    float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = Mathf::Clamp(v, lo, hi);
    return m_WholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const
{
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
    bool changed = v != m_Value;
    m_Value = v;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

void Slider::SetMinValue(float v)
{
    m_MinValue = v;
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

bool Slider::MayDrag(const PointerEventData& e) const
{
    return IsUsable() && e.button == MouseButton::Left && Container();
}

void Slider::OnPointerDown(const PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (!MayDrag(e))
        return;
    m_Offset = {};
    RectTransform* handle = m_HandleRect;
    RectTransform* container = Container();
    Vector2 local;
    if (handle && handle->ContainsScreenPoint(e.position) && container->ScreenPointToLocal(e.position, local))
    {
        UiFrame hf = UiLayout::FrameOf(handle->gameObject());
        Vector2 centre;
        Vector2 screen = hf.toScreen.Apply({hf.rect.x + hf.rect.width * 0.5f, hf.rect.y + hf.rect.height * 0.5f});
        if (container->ScreenPointToLocal(screen, centre))
            m_Offset = local - centre;
    }
    else
        UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnBeginDrag(const PointerEventData& e)
{
    if (!MayDrag(e))
        return;
    m_Dragging = true;
}

void Slider::OnDrag(const PointerEventData& e)
{
    if (!MayDrag(e))
        return;
    UpdateDrag(e);
}

void Slider::OnEndDrag(const PointerEventData&) { m_Dragging = false; }

void Slider::UpdateDrag(const PointerEventData& e)
{
    RectTransform* container = Container();
    Vector2 local;
    if (!container || !container->ScreenPointToLocal(e.position, local))
        return;
    Rect c = container->rect();
    int a = Axis();
    float length = a == 0 ? c.width : c.height;
    if (length <= 0)
        return;
    float p = ((a == 0 ? local.x - m_Offset.x - c.x : local.y - m_Offset.y - c.y)) / length;
    p = Mathf::Clamp01(p);
    SetNormalizedValue(Reversed() ? 1.0f - p : p);
}
} // namespace sky
