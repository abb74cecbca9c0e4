#include "ads/AdPlacements.h"

#include "engine/core/Log.h"

namespace sky::Ads
{
namespace
{
std::vector<std::string>& Requests()
{
    static std::vector<std::string> r;
    return r;
}
} // namespace

void ShowInterstitial(const std::string& placement)
{
    Requests().push_back(placement);
    Debug::Log("ads: interstitial asked for at " + placement + " (no ad service yet: nothing shown)");
}

const std::vector<std::string>& InterstitialRequests() { return Requests(); }
void ClearInterstitialRequests() { Requests().clear(); }
} // namespace sky::Ads
