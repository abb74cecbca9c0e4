/*
 * Brings the reporter up and names the mission events. Start runs a coroutine that waits one
 * frame, opens the gate cloudInitialized, then fetches the remote settings and copies the pacing
 * values into StaticVariables. Event drops whatever comes before that gate opens; ProgressionEvent
 * reports to the metrics without waiting for it.
 */
#include "analytics/AnalyticsCall.h"

#include "analytics/AnalyticsHooks.h"
#include "analytics/MetricsReporter.h"
#include "analytics/RemoteSettings.h"
#include "engine/core/Log.h"
#include "progress/StaticVariables.h"

namespace sky
{
void AnalyticsCall::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, IsTest);
    SKY_FIELD(v, IsLevel);
    SKY_FIELD(v, IsShowAdAfterTimeLimit);
}

void AnalyticsCall::Awake()
{
    // Set before the fetch, so the pacing has a value in the first frames and keeps it when the
    // fetch fails.
    StaticVariables::ShowAdAfterTimeLimit = 30;
    StaticVariables::RestartedFromGamePlay = false;
    DontDestroyOnLoad(gameObject());
}

void AnalyticsCall::Start() { StartCoroutine("CloudStart", CloudStart()); }

Routine AnalyticsCall::CloudStart()
{
    // The cloud services' dependency check answers asynchronously; ours has nothing to fetch.
    co_await NextFrame{};
    dependencyStatus = DependencyStatus::Available;
    // Set before the fetch, so a failed fetch does not hold back named events.
    cloudInitialized = true;
    std::string reason;
    RemoteSettings::FetchStatus fetched = RemoteSettings::Fetch(&reason);
    if (fetched == RemoteSettings::FetchStatus::Success)
    {
        RemoteSettings::Activate();
        GetRemoteData();
    }
    else
        Debug::Log("remote settings: " + reason + "; the built-in values hold");
    // Reached on both outcomes of the fetch; it replaces the value that an earlier event may have
    // peeked.
    Analytics::SetAllowed(RemoteSettings::GetBool("analytics"));
}

void AnalyticsCall::GetRemoteData()
{
    StaticVariables::IsLevelDependant = RemoteSettings::GetBool("IsLevelDependant");
    StaticVariables::ShowAdAfterTimeLimit = RemoteSettings::GetLong("ShowAdAfterTimeLimit");
    if (IsTest)
    {
        StaticVariables::IsLevelDependant = IsLevel;
        StaticVariables::ShowAdAfterTimeLimit = IsShowAdAfterTimeLimit;
    }
}

void AnalyticsCall::Event(const std::string& name) { Event(name, {}); }

void AnalyticsCall::Event(const std::string& name, std::vector<AnalyticsParam> params)
{
    if (!cloudInitialized)
        return;
    Analytics::Send(AnalyticsService::Events, name, std::move(params));
}

void AnalyticsCall::Send(const std::string& name)
{
    if (AnalyticsCall* a = Existing())
        a->Event(name);
}

void AnalyticsCall::ProgressionEvent(Enums::ProgressionType type)
{
    int levelID = 0;
    std::string analyticsID;
    // With no mission info installed the defaults stay, which gives level 1 and an empty id, as in
    // Career_Level__1_Complete.
    if (CurrentMissionInfo* info = CurrentMissionInfo::Existing())
        info->Current(levelID, analyticsID);
    // The index counts from 0 and the reported level from 1: levelID 2 with id "7" gives
    // Career_Level_7_3_Complete.
    levelid = levelID + 1;
    analyticLevelid = analyticsID;
    const std::string mode = EnumName(StaticVariables::currentSelectedMode);
    const std::string typeName = EnumName(type);
    analyticName = mode + "_Level_" + analyticLevelid + "_" + std::to_string(levelid) + "_" + typeName;
    MetricsReporter::ReportCustomEvent(MetricsReporter::AnalyticsType::GameData,
                                       {"Mode_" + mode, "Level_" + analyticLevelid, typeName});
    if (cloudInitialized)
        Event(analyticName);
}
} // namespace sky
