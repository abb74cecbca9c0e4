#pragma once
// The direct ad source, the ad manager's fallback for interstitials and rewarded videos when
// the mediation source has nothing ready. Its callbacks only set flags; a reward it reports is
// handed to the reward relay by this behaviour's own per-frame check, so granting always runs
// in a frame of the game.
//
// Lifecycle: a BehaviourSingleton on the services' object (which survives scene loads). It
// owns its source (house adverts, section "direct", unless AdsManager::NetworkFactory says
// otherwise); Start copies the configured ids and loads one advert of each kind.

#include <memory>
#include <string>

#include "ads/AdNetwork.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class DirectAdsClient : public BehaviourSingleton<DirectAdsClient>
{
public:
    SKY_COMPONENT(DirectAdsClient)

    std::string SimpleVideoInterstitialID;
    std::string SimpleVideoRewardedID;
    static inline std::string interstitialID;
    static inline std::string rewardedID;
    // The interstitial now showing stands in for a rewarded video.
    static inline bool isRewarded = false;
    // A reward was earned and waits to be handed over in the next frame.
    static inline bool giveReward = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void RequestInterstitial();
    bool IsInterstitialReady();
    bool ShowSimpleInterstitial(bool rewarded);
    // The manager's gated interstitial with its cover.
    void ShowInterstitial();
    void LoadRewardedAd();
    bool IsRewardedAvailable();
    void ShowRewardedAd();
    void DestroyAd() {}
    AdNetwork* Source() const { return m_Source.get(); }

private:
    std::unique_ptr<AdNetwork> m_Source;
};
} // namespace sky
