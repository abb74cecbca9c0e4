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

void InputAxisScrollbar::HandleInput()
{
    if (!bar)
        bar = GetComponent<Scrollbar>();
    Scrollbar* b = bar.Get();
    if (!b)
        return;
    float value = b->value();
    if (value > 0 && value < 0.1f)
        value = 0;
    HandleInput(value);
}
} // namespace sky
