#pragma once
// The game-analytics service as the game reports to it: design, ad, error and progression
// events (and, through the remote settings, the A/B tests' variants). The service is not here:
// each call becomes one event of the "game" service on the analytics sink (Analytics.h), with
// the event's kind as its name:
//
//   design       {"event": "Rewarded_Done_UnlockLevel"}
//   ad           {"action": "show", "adType": "interstitial", "adSdkName": "House", "adPlacement": "..."}
//   error        {"severity": "warning", "message": "..."}
//   progression  {"status": "Start", "progression": "Mode 0 Level 3"}
//
// Lifecycle: plain functions; nothing is kept.

#include <string>

namespace sky::GameAnalytics
{
enum class AdAction
{
    Show,
    FailedShow,
    RewardReceived
};
enum class AdType
{
    Interstitial,
    RewardedVideo
};
enum class ProgressionStatus
{
    Start,
    Complete,
    Fail,
    Undefined
};

void Initialize();
void Design(const std::string& eventId);
void Ad(AdAction action, AdType type, const std::string& adSdkName, const std::string& placement);
void Warning(const std::string& message);
void Progression(ProgressionStatus status, const std::string& progression);
const char* StatusName(ProgressionStatus status);
// A remote config value as text, `fallback` when there is none (the A/B tests' variants).
std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& fallback);
} // namespace sky::GameAnalytics
