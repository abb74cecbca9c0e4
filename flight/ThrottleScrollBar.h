#pragma once
// The throttle slider: a scroll bar that tells the dashboard when the player drags it (stop
// easing back to idle) and when the drag ends (ease back if below idle).
// Lifecycle: on the throttle slider of each control scheme; the dashboard is looked up on use.

#include "engine/ui/Scrollbar.h"

namespace sky
{
class ThrottleScrollBar : public Scrollbar
{
public:
    SKY_COMPONENT(ThrottleScrollBar)

    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};
} // namespace sky
