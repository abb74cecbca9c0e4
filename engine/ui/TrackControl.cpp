/*
 * Turns presses and drags into positions along a track. A press sets m_Offset, later drags
 * subtract it, and the result reaches the subclass through DragTo in the container's frame. The
 * press, begin and drag handlers first ask MayDrag, so a control that becomes unusable stops
 * following the pointer.
 */
#include "engine/ui/TrackControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
namespace
{
// The handle's centre in the container's frame.
bool HandleCentre(RectTransform* handle, RectTransform* container, Vector2& out)
{
    UiFrame hf = UiLayout::FrameOf(handle->gameObject());
    Vector2 screen = hf.toScreen.Apply({hf.rect.x + hf.rect.width * 0.5f, hf.rect.y + hf.rect.height * 0.5f});
    return container->ScreenPointToLocal(screen, out);
}
} // namespace

bool TrackControl::MayDrag(const PointerEventData& e) const
{
    return IsUsable() && e.button == MouseButton::Left && Container();
}

void TrackControl::OnPointerDown(const PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (!MayDrag(e))
        return;
    RectTransform* container = Container();
    RectTransform* handle = Handle();
    Vector2 local, centre;
    // Zero unless the handle itself was grabbed. With the handle's centre at 40 and a press at 46
    // the offset becomes 6, so a drag to 66 calls DragTo with 60 and the handle does not jump.
    m_Offset = {};
    if (handle && handle->ContainsScreenPoint(e.position) && container->ScreenPointToLocal(e.position, local) &&
        HandleCentre(handle, container, centre))
        m_Offset = local - centre; // grabbed: keep the grab point under the finger
    else
        UpdateDrag(e); // pressed on the track: the handle comes to the finger
}

void TrackControl::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void TrackControl::OnBeginDrag(const PointerEventData& e)
{
    if (!MayDrag(e))
        return;
    m_Dragging = true;
}

void TrackControl::OnDrag(const PointerEventData& e)
{
    if (!MayDrag(e))
        return;
    UpdateDrag(e);
}

// Does not ask MayDrag, so the flag clears even if the control stopped being usable during the
// drag.
void TrackControl::OnEndDrag(const PointerEventData&) { m_Dragging = false; }

void TrackControl::UpdateDrag(const PointerEventData& e)
{
    RectTransform* container = Container();
    Vector2 local;
    if (!container || !container->ScreenPointToLocal(e.position, local))
        return;
    DragTo(Axis() == 0 ? local.x - m_Offset.x : local.y - m_Offset.y, container->rect());
}
} // namespace sky
