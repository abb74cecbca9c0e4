#include "flight/ThrottleScrollBar.h"

#include "hud/DashboardController.h"

namespace sky
{
DashboardController* ThrottleScrollBar::Dashboard()
{
    if (!m_DashboardController)
        m_DashboardController = DashboardController::Existing();
    return m_DashboardController.Get();
}

void ThrottleScrollBar::OnDrag(const PointerEventData& e)
{
    Scrollbar::OnDrag(e);
    if (DashboardController* d = Dashboard())
        d->m_resetThrottle = false;
}

void ThrottleScrollBar::OnEndDrag(const PointerEventData& e)
{
    Scrollbar::OnEndDrag(e);
    if (DashboardController* d = Dashboard())
        d->ThrottleHandlePointerUp();
}
} // namespace sky
