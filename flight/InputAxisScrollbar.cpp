/*
 * Two routes lead from the scroll bar to the axis: HandleInput also reports the throttle lessons
 * to TutorialInputs, while SyncAxis writes the axis alone.
 */
#include "flight/InputAxisScrollbar.h"
#include "progress/Screens.h"

#include "engine/ui/Scrollbar.h"
#include "flight/CrossPlatformInputManager.h"

namespace sky
{
void InputAxisScrollbar::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, axis);
    SKY_FIELD(v, bar);
}

void InputAxisScrollbar::HandleInput(float value)
{
    TutorialInputs::Report("ThrottleAnimation");
    TutorialInputs::Report("ThrottleTakeOff");
    TutorialInputs::Report("ThrottleLanding");
    CrossPlatformInputManager::SetAxis(axis, value * 2 - 1);
}

Scrollbar* InputAxisScrollbar::Bar()
{
    if (!bar)
        bar = GetComponent<Scrollbar>();
    return bar.Get();
}

// A value of 0.05 becomes 0, so the axis gets -1; 0.1 passes unchanged and gives -0.8.
float InputAxisScrollbar::AxisValue(float sliderValue)
{
    return sliderValue > 0 && sliderValue < 0.1f ? 0.0f : sliderValue;
}

void InputAxisScrollbar::HandleInput()
{
    if (Scrollbar* b = Bar())
        HandleInput(AxisValue(b->value()));
}

void InputAxisScrollbar::SyncAxis()
{
    if (Scrollbar* b = Bar())
        CrossPlatformInputManager::SetAxis(axis, AxisValue(b->value()) * 2 - 1);
}
} // namespace sky
