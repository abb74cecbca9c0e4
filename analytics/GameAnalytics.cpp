/*
 * Turns design, ad, error and progression reports into events of the game service, with the kind
 * as the name and the details as parameters. Whether an event goes out is decided in
 * Analytics::Send, so these functions check nothing. The remote lookup works the other way: it
 * reads a setting and sends nothing.
 */
#include "analytics/GameAnalytics.h"

#include "analytics/Analytics.h"
#include "analytics/RemoteSettings.h"

namespace sky::GameAnalytics
{
namespace
{
const char* ActionName(AdAction a)
{
    switch (a)
    {
    case AdAction::Show: return "show";
    case AdAction::FailedShow: return "failedShow";
    default: return "rewardReceived";
    }
}
} // namespace

void Initialize() {}

const char* StatusName(ProgressionStatus status)
{
    switch (status)
    {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    default: return "Undefined";
    }
}

void Design(const std::string& eventId)
{
    Analytics::Send(AnalyticsService::GameAnalytics, "design", {{"event", eventId}});
}

void Ad(AdAction action, AdType type, const std::string& adSdkName, const std::string& placement)
{
    // The names are wrapped in std::string because, under the first C++17 rules for variant, a
    // bare const char* would select the bool alternative.
    Analytics::Send(AnalyticsService::GameAnalytics, "ad",
                    {{"action", std::string(ActionName(action))},
                     {"adType", std::string(type == AdType::Interstitial ? "interstitial" : "rewardedVideo")},
                     {"adSdkName", adSdkName},
                     {"adPlacement", placement}});
}

void Warning(const std::string& message)
{
    Analytics::Send(AnalyticsService::GameAnalytics, "error",
                    {{"severity", std::string("warning")}, {"message", message}});
}

void Progression(ProgressionStatus status, const std::string& progression)
{
    Analytics::Send(AnalyticsService::GameAnalytics, "progression",
                    {{"status", std::string(StatusName(status))}, {"progression", progression}});
}

std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& fallback)
{
    // Until settings have been received the key is not looked up. Afterwards an empty value counts
    // as absent, so a key set to empty text gives the fallback too.
    if (!RemoteSettings::Received())
        return fallback;
    std::string v = RemoteSettings::GetString(key);
    return v.empty() ? fallback : v;
}
} // namespace sky::GameAnalytics
