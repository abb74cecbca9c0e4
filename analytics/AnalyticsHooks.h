#pragma once
// What the analytics hear from the folders above them. The missions report every status change
// of the running mission here (they forward their quest's event), and tell what the current
// mission is; the analytics never include the missions.
//
// Lifecycle: process-wide; the missions install their part when their types are registered.

#include <string>

#include "engine/core/Event.h"
#include "progress/Screens.h"

namespace sky
{
namespace AnalyticsHooks
{
// A mission's status changed ("Start", "Complete" or "Failed") and its number.
inline Event<std::string, int> MissionStatusChanged;
} // namespace AnalyticsHooks

// The mission being flown, as the progression events name it.
class CurrentMissionInfo : public Installable<CurrentMissionInfo>
{
public:
    // False when no mission is selected.
    virtual bool Current(int& levelID, std::string& analyticsLevelID) = 0;

protected:
    ~CurrentMissionInfo() = default;
};
} // namespace sky
