#pragma once
// The single owner of all advertising. It drives two ad sources through AdNetwork: the
// mediation source (interstitials, rewarded videos, the top banner, the MREC and the app-open
// advert) and, as a fallback when it has nothing ready, the direct source (DirectAdsClient).
// Here both are house adverts.
//
// It decides when an interstitial may show (the pacing gate: enough levels completed when
// IsLevelDependant, and ShowAdAfterTimeLimit seconds of game time since the last one; and never
// over a running flight), which source plays a rewarded video (mediation video, mediation
// interstitial in its place, direct video, direct interstitial, else the "no advert" toast),
// when the app-open advert shows, runs the consent step on the first launch (over the main
// menu), retries failed loads after 2, 4, 8, 16, 32 and then every 64 s, reports each
// impression's revenue and every show or miss to the analytics, and reports an earned reward
// to the reward relay (Data_QK).
//
// Lifecycle: a behaviour on the services' object of the start-up scene, which survives scene
// loads; Instance() is the first manager made, while it lives. Its routines and delayed calls
// are its own; the sources' callbacks run on the main thread from its Update.

#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetwork.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class LoadingProgress;

class AdsManager : public Behaviour
{
public:
    SKY_COMPONENT(AdsManager)

    // The labels naming the two sources in event names, and the platform in impressions.
    static constexpr const char* kMediationLabel = "House";
    static constexpr const char* kDirectLabel = "HouseDirect";
    static constexpr const char* kPlatformName = "SkywardHouseAds";
    // Saved keys.
    static constexpr const char* kPolicyShownKey = "ShowPrivacyPolicyOnce";
    static constexpr const char* kFirstKey = "First";
    // Longest wait between two load retries.
    static constexpr float kMaxRetryDelay = 64;

    static AdsManager* Instance();
    // A full-screen advert was opened and its return to the game has not been seen yet.
    static inline bool IsInterstitialAdPresent = false;
    // The MREC is meant to be visible.
    static inline bool isRectBannerAdPresent = false;
    // Tests: the sources new managers and direct clients make (by label); empty: house adverts.
    static inline std::function<std::unique_ptr<AdNetwork>(const std::string& label)> NetworkFactory;

    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
    std::string AppOpenAdUnitId;
    float TimeDuration = 0;
    Ref<LoadingProgress> progress;
    Ref<GameObject> AdLoadingInst;
    Ref<GameObject> Loading;
    bool isIAdLoaded = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    Ref<GameObject> CustomPrivacyPolicyPanel;
    bool RewardedGiven = false;
    bool isShowAd = true;
    bool isFirstAppopenCalled = false;
    // The consent step waits for the main menu (true) or runs as soon as the source is ready.
    bool ConsentOverMainMenu = true;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowInterstitialWithLoadingInst();
    void ShowAd() { ShowInterstitialWithLoadingInst(); }
    void ShowInterstitial();
    void ShowInt(bool isLoading, bool isDelay, bool unused = false);
    bool CheckInterstitialAdReady();
    void ShowRewardedAd();
    void ShowBanner();
    // Does nothing: once shown, the top banner stays until an app-open advert hides it.
    void HideBanner() {}
    void HideBannerAppOpen();
    void ShowMRecAdBanner();
    void HideMRecAdBanner();
    void HideMRecAdBannerAppOpen();
    // The consent panel's buttons and its link.
    void AcceptPolicy();
    void DeclinePolicy();
    void Event_VisitWebsite();
    void CheckingPolicyPanel();
    void ShowAdIfReady();
    // The game came back to the foreground (paused false) or left it.
    void OnApplicationPause(bool paused);

    // Whether the pacing gate lets an interstitial through now.
    bool PacingAllows() const;
    bool Initialised() const { return m_Initialised; }
    AdNetwork* Mediation() const { return m_Mediation.get(); }
    // The retry delay after `attempt` failed loads in a row: 2, 4, 8, ... up to kMaxRetryDelay.
    static float RetryDelay(int attempt);

private:
    void OnInitialised();
    void PrepareListener();
    void RetryLoad(AdFormat format, int& attempt);
    void SendNoInterstitialEvents();
    void SendNoRewardedEvents();
    void OnRevenuePaid(const AdImpression& impression);
    void OnHidden(AdFormat format);
    void ReportReward();
    bool ShowMediationInterstitial();
    bool ShowDirectInterstitial();
    bool GateOpen(const char* what) const;
    Routine CoverRoutine(bool mediation);
    Routine ShowIntRoutine(bool isLoading, bool isDelay);
    Routine RewardedRoutine();

    std::unique_ptr<AdNetwork> m_Mediation;
    bool m_Initialised = false;
    bool m_ConsentChecked = false;
    bool m_CoverRunning = false;
};
} // namespace sky
