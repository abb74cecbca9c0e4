/*
 * Passes mission status changes on to two analytics services and reports the install's attribution
 * once. The controller subscribes to the mission hook while enabled; each change is mapped to a
 * progression status, sent to GameAnalytics, then sent as a custom event through
 * CustomEventReporter's static functions. Those need no instance, while the attribution report
 * runs from the reporter's own Start.
 */
#include "analytics/ThirdPartyAssetsController.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsHooks.h"
#include "analytics/GameAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/Enums.h"
#include "progress/StaticVariables.h"

namespace sky
{
void ThirdPartyAssetsController::Awake() { DontDestroyOnLoad(gameObject()); }

// Must stay paired with OnDisable: the same object and method are given to Add and Remove.
void ThirdPartyAssetsController::OnEnable()
{
    AnalyticsHooks::MissionStatusChanged.Add(this, &ThirdPartyAssetsController::OnMissionStatusChanged);
}

void ThirdPartyAssetsController::OnDisable()
{
    AnalyticsHooks::MissionStatusChanged.Remove(this, &ThirdPartyAssetsController::OnMissionStatusChanged);
}

void ThirdPartyAssetsController::OnMissionStatusChanged(std::string status, int missionNumber)
{
    using GameAnalytics::ProgressionStatus;
    // Matching is exact and case-sensitive; any other text still goes out, as Undefined.
    ProgressionStatus s = status == "Start"      ? ProgressionStatus::Start
                          : status == "Failed"   ? ProgressionStatus::Fail
                          : status == "Complete" ? ProgressionStatus::Complete
                                                 : ProgressionStatus::Undefined;
    GameAnalytics::Progression(s, "Mode 0 Level " + std::to_string(missionNumber));
    // Sends the name of the mapped status and not the incoming text, so both services agree. The
    // aircraft is read from the preferences at this moment.
    CustomEventReporter::ModeProgressionCustomEvent(EnumName(StaticVariables::currentSelectedMode),
                                                    GameAnalytics::StatusName(s), missionNumber,
                                                    PlayerPrefs::GetString(StaticVariables::CurrentSelectedPlane));
}

// With analytics off nothing is sent and no mark is saved, so a later start with analytics on
// still reports.
void CustomEventReporter::Start()
{
    // The attribution stand-in: nobody is paid for bringing this install, so it reports once
    // what an attribution service says of such an install.
    if (!PlayerPrefs::HasKey(kAttributionKey) && Analytics::Enabled())
    {
        Report_ThirdPartyAttribution("Organic", "", "", "");
        PlayerPrefs::SetInt(kAttributionKey, 1);
    }
}

// The mode's name is the event name itself, and the level number travels as text like the other
// parameters.
void CustomEventReporter::ModeProgressionCustomEvent(const std::string& modetype, const std::string& levelstatus,
                                                     int levelNo, const std::string& vehicle)
{
    Analytics::Send(AnalyticsService::CustomEvents, modetype,
                    {{"LevelStatus", levelstatus}, {"LevelNo", std::to_string(levelNo)}, {"CurrentVehicle", vehicle}});
}

void CustomEventReporter::Report_ThirdPartyAttribution(const std::string& network, const std::string& campaign,
                                                       const std::string& adSet, const std::string& adGroup)
{
    Analytics::Send(AnalyticsService::CustomEvents, "ThirdPartyAttribution",
                    {{"Network", network}, {"Campaign", campaign}, {"AdSet", adSet}, {"AdGroup", adGroup}});
}
} // namespace sky
