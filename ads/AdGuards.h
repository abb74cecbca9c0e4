#pragma once
// What the adverts must know of the screens above them: whether a flight is running, and
// whether a mission is under way at all. No interstitial, MREC or idle countdown ever comes over
// a running flight (in flight, not paused, the result not yet shown), and the top banner stays
// out of a mission from its set-up, through its intro and flight, to its result. The HUD answers
// and installs this when its types are registered.
//
// Lifecycle: process-wide; without an installed answer no flight is running.

#include "progress/Screens.h"

namespace sky
{
class RunningFlight : public Installable<RunningFlight>
{
public:
    virtual bool IsRunning() = 0;
    virtual bool InMission() = 0;
    static bool Now()
    {
        RunningFlight* f = Existing();
        return f && f->IsRunning();
    }
    static bool MissionUnderWay()
    {
        RunningFlight* f = Existing();
        return f && f->InMission();
    }

protected:
    ~RunningFlight() = default;
};
} // namespace sky
