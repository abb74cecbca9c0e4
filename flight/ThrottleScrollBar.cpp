/*
 * Tells the dashboard about throttle drags after the base scroll bar has handled them; without a
 * dashboard it is a plain scroll bar.
 */
#include "flight/ThrottleScrollBar.h"

#include "progress/Screens.h"

namespace sky
{
void ThrottleScrollBar::OnDrag(const PointerEventData& e)
{
    Scrollbar::OnDrag(e);
    if (Dashboard* d = Dashboard::Existing())
        d->ThrottleDragged();
}

void ThrottleScrollBar::OnEndDrag(const PointerEventData& e)
{
    Scrollbar::OnEndDrag(e);
    if (Dashboard* d = Dashboard::Existing())
        d->ThrottleHandlePointerUp();
}
} // namespace sky
