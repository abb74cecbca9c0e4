#pragma once
// The idle timer that asks for an advertisement after a while without touches. Only the
// reset that flight code calls is here; the ads work adds the timer and the placement.

#include "progress/BehaviourSingleton.h"

namespace sky
{
class AdOnNoTouch : public BehaviourSingleton<AdOnNoTouch>
{
public:
    SKY_COMPONENT(AdOnNoTouch)
    float touchTimer = 0;
    void ResetTouchTimer() { touchTimer = 0; }
};
} // namespace sky
