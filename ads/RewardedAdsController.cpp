#include "ads/RewardedAdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sky
{
namespace
{
std::vector<RewardAdType>& RequestList()
{
    static std::vector<RewardAdType> r;
    return r;
}
} // namespace

RewardedAdsController* RewardedAdsController::Get()
{
    if (RewardedAdsController* c = Instance())
        return c;
    GameObject* go = GameObject::Create("RewardedAdsController");
    return go->AddComponent<RewardedAdsController>();
}

void RewardedAdsController::ShowRewardedAd()
{
    RequestList().push_back(rewardAdType);
    Debug::Log(std::string("ads: reward video asked for (") + RewardAdTypeName(rewardAdType) +
               "): no ad service yet, nothing granted");
}

const std::vector<RewardAdType>& RewardedAdsController::Requests() { return RequestList(); }
void RewardedAdsController::ClearRequests() { RequestList().clear(); }
} // namespace sky
