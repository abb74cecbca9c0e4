#pragma once
// Reward videos: the screens ask for one with a purpose (RewardAdType) and, once it has been
// watched, the owner of that purpose grants the reward. There is no ad service yet, so a
// request is logged and nothing is granted; the entry points are here so that the buttons of
// the level screen, the victory screen and the garage are wired once and stay wired when
// the ads work adds the videos.
//
// Lifecycle: one per process. Instance() finds or makes the controller, which survives scene
// loads. The purpose of the latest request is kept (a newer request replaces it).

#include <string>
#include <vector>

#include "progress/BehaviourSingleton.h"
#include "progress/RewardAdType.h"

namespace sky
{
class RewardedAdsController : public PersistentBehaviourSingleton<RewardedAdsController>
{
public:
    SKY_COMPONENT(RewardedAdsController)

    RewardAdType rewardAdType = RewardAdType::CashReward;
    int CashRewardValue = 0;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, CashRewardValue); }

    // The controller, made on first use when no scene holds one.
    static RewardedAdsController* Get();
    // Asks for a video of the purpose set in rewardAdType. Nothing is shown or granted yet.
    void ShowRewardedAd();
    void ShowRewardedAd(RewardAdType type)
    {
        rewardAdType = type;
        ShowRewardedAd();
    }
    // Every purpose asked for since the start of the process, in order (tests, logs).
    static const std::vector<RewardAdType>& Requests();
    static void ClearRequests();
};
} // namespace sky
