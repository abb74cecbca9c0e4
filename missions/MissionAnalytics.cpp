/*
 * Links missions to analytics both ways: analytics can ask for the current mission's level ids,
 * and quest status changes are passed on to it.
 */
#include "missions/MissionAnalytics.h"

#include "analytics/AnalyticsHooks.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"

namespace sky
{
namespace
{
class LiveMission final : public CurrentMissionInfo
{
public:
    // On false both outputs are left untouched, so callers must check the result first.
    bool Current(int& levelID, std::string& analyticsLevelID) override
    {
        MissionsManager* mm = MissionsManager::Existing();
        Mission* m = mm ? mm->GetCurrentMission() : nullptr;
        if (!m)
            return false;
        levelID = m->levelID;
        analyticsLevelID = m->AnalyticsLevelID;
        return true;
    }
};

void Forward(std::string status, int missionNumber)
{
    AnalyticsHooks::MissionStatusChanged.Invoke(status, missionNumber);
}
} // namespace

void InstallMissionAnalytics()
{
    // The function-local static is built on the first call and lasts until exit, so the returned
    // pointer stays valid.
    CurrentMissionInfo::Install([]() -> CurrentMissionInfo* {
        static LiveMission mission;
        return &mission;
    });
    // Registered once per process, so the forward is added once.
    Quest::OnMissionStatusChanged.Remove(&Forward);
    Quest::OnMissionStatusChanged.Add(&Forward);
}
} // namespace sky
