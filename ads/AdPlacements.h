#pragma once
// The one place every screen asks for an interstitial advertisement. There is no ad service
// yet: a request is logged and counted (the ads work fills this in with the pacing gate and
// the house-ad screen), so the screens and their tests already ask at the right moments.
//
// Lifecycle: plain functions over process-wide counters; nothing is kept per scene.

#include <string>
#include <vector>

namespace sky::Ads
{
// Asks for an interstitial at `placement` (a short name of the place that asks, for logs and
// analytics: "LevelSelection", "MissionSetup", ...). Shows nothing yet.
void ShowInterstitial(const std::string& placement);
// Every placement asked for since the start of the process (or the last Clear), in order.
const std::vector<std::string>& InterstitialRequests();
void ClearInterstitialRequests();
} // namespace sky::Ads
