#pragma once
// Binds a scroll bar to a virtual axis: value v (0..1) writes v x 2 - 1. The throttle slider
// uses it with axis "Throttle"; values below 0.1 count as 0 so the slider's bottom end idles.
// Lifecycle: on the throttle slider's object; the scroll bar's onValueChanged calls HandleInput.
// While enabled the axis reads the slider: enabling it (its scheme showing) writes the axis
// again, since a scheme that goes clears every axis.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Scrollbar;

class InputAxisScrollbar : public Behaviour
{
public:
    SKY_COMPONENT(InputAxisScrollbar)
    std::string axis = "Throttle";
    Ref<Scrollbar> bar;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override { SyncAxis(); }
    // The player moved the slider (tutorial lessons hear of it).
    void HandleInput(float value);
    void HandleInput();
    // Writes the axis from the slider's position without telling anyone.
    void SyncAxis();

private:
    Scrollbar* Bar();
    static float AxisValue(float sliderValue);
};
} // namespace sky
