#pragma once
// The event-analytics reporter and the start-up of the cloud services: Event(name) sends a
// named event once the services are ready (earlier ones are dropped, not kept), and
// ProgressionEvent names a mission's start, completion or failure
// (mode + "_Level_" + analytics id + "_" + level + "_" + type, e.g. Career_Level_7_3_Complete)
// and reports it to the app metrics as well.
//
// Start-up: on creation the interstitial time limit is set to 30 s and the restart flag
// cleared; the cloud dependency check runs (here: answered in the next frame), then the
// services count as ready, the remote settings are fetched (remote-settings.json) and
// activated, and GetRemoteData copies "IsLevelDependant" and "ShowAdAfterTimeLimit" into the
// pacing values (the scene's test values replace them when IsTest is set).
//
// Lifecycle: a BehaviourSingleton on the services' object, which survives scene loads.

#include <cstdint>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "engine/core/Routine.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Enums.h"

namespace sky
{
class AnalyticsCall : public BehaviourSingleton<AnalyticsCall>
{
public:
    SKY_COMPONENT(AnalyticsCall)

    enum class DependencyStatus
    {
        Unavailable,
        Available
    };

    bool IsTest = false;
    bool IsLevel = false;
    int64_t IsShowAdAfterTimeLimit = 0;
    DependencyStatus dependencyStatus = DependencyStatus::Unavailable;
    bool cloudInitialized = false;
    std::string analyticName;
    int levelid = 0;
    std::string analyticLevelid;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void Event(const std::string& name);
    // An event with parameters ("ad_impression").
    void Event(const std::string& name, std::vector<AnalyticsParam> params);
    void ProgressionEvent(Enums::ProgressionType type);
    void GetRemoteData();

    // Event() on the live reporter, if there is one (the callers' usual form).
    static void Send(const std::string& name);

private:
    Routine CloudStart();
};
} // namespace sky
