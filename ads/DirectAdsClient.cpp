#include "ads/DirectAdsClient.h"

#include "ads/AdsManager.h"
#include "ads/HouseAdNetwork.h"
#include "ads/RewardedAdsController.h"
#include "analytics/Analytics.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/GameAnalytics.h"
#include "analytics/MetricsReporter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace sky
{
void DirectAdsClient::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, SimpleVideoInterstitialID);
    SKY_FIELD(v, SimpleVideoRewardedID);
}

void DirectAdsClient::Awake()
{
    ClaimInstance();
    DontDestroyOnLoad(gameObject());
    if (AdsManager::NetworkFactory)
        m_Source = AdsManager::NetworkFactory(AdsManager::kDirectLabel);
    // Also covers a factory that returns null, so the rest of the class can use m_Source without
    // checking it.
    if (!m_Source)
        m_Source = std::make_unique<HouseAdNetwork>(AdsManager::kDirectLabel, "direct",
                                                    std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::Rewarded});
    AdNetwork::Listener l;
    l.loadFailed = [](AdFormat f, const std::string& why) {
        Debug::Log(std::string("ads: the direct ") + AdFormatName(f) + " did not load (" + why + ")");
    };
    l.displayFailed = [](AdFormat f, const std::string& why) {
        Debug::LogWarning(std::string("ads: the direct ") + AdFormatName(f) + " could not open (" + why + ")");
        AdsManager::IsInterstitialAdPresent = false;
        isRewarded = false;
    };
    l.hidden = [this](AdFormat f) {
        if (f == AdFormat::Interstitial)
        {
            if (isRewarded)
                giveReward = true;
            AdsManager::IsInterstitialAdPresent = false;
            RequestInterstitial();
        }
        else
        {
            AdsManager::IsInterstitialAdPresent = false;
            LoadRewardedAd();
        }
    };
    l.rewardReceived = [this](AdFormat) {
        giveReward = true;
        GameAnalytics::Ad(GameAnalytics::AdAction::RewardReceived, GameAnalytics::AdType::RewardedVideo,
                          AdsManager::kDirectLabel, gameObject()->GetName());
    };
    l.revenuePaid = [](const AdImpression& i) {
        // Whole millionths, with any fraction cut off: revenue 0.25 gives 250000.
        const long long micros = static_cast<long long>(i.revenue * 1e6);
        const std::string& id = i.format == AdFormat::Rewarded ? rewardedID : interstitialID;
        Analytics::Send(
            AnalyticsService::Attribution, "adRevenue",
            {{"adUnit", id}, {"revenue", i.revenue}, {"network", std::string(MetricsReporter::kDirectNetwork)}});
        MetricsReporter::ReportDirectRevenue(i.format, micros, id);
    };
    // The listener goes in before the source starts, so that no early callback is missed.
    m_Source->SetListener(std::move(l));
    m_Source->Initialise([] {});
}

void DirectAdsClient::Start()
{
    interstitialID = SimpleVideoInterstitialID;
    rewardedID = SimpleVideoRewardedID;
    RequestInterstitial();
    LoadRewardedAd();
}

void DirectAdsClient::Update()
{
    // The source runs first, so a reward it reports during this call is handed over in the same
    // frame.
    m_Source->Update(Time::unscaledDeltaTime());
    if (giveReward)
    {
        giveReward = false;
        AnalyticsCall::Send("Rewarded_VideoInterstitial_Done");
        Data_QK::RewardedAdWatched();
        isRewarded = false;
    }
}

void DirectAdsClient::RequestInterstitial() { m_Source->Load(AdFormat::Interstitial); }

bool DirectAdsClient::IsInterstitialReady()
{
    if (m_Source->IsReady(AdFormat::Interstitial))
        return true;
    // A miss doubles as a load request, so asking again later is enough to get an advert; the
    // house source ignores the request while a load is running.
    RequestInterstitial();
    return false;
}

bool DirectAdsClient::ShowSimpleInterstitial(bool rewarded)
{
    if (!IsInterstitialReady())
        return false;
    // Both flags are set before Show because displayFailed resets them and must have the last
    // word. Returning true means only that the source was asked; a failure to open is reported
    // through that callback.
    AdsManager::IsInterstitialAdPresent = true;
    isRewarded = rewarded;
    GameAnalytics::Ad(GameAnalytics::AdAction::Show,
                      rewarded ? GameAnalytics::AdType::RewardedVideo : GameAnalytics::AdType::Interstitial,
                      AdsManager::kDirectLabel, rewarded ? "Rewarded_Simple_InterVideo" : "Simple_InterVideo");
    m_Source->Show(AdFormat::Interstitial, "");
    return true;
}

void DirectAdsClient::ShowInterstitial()
{
    if (AdsManager* m = AdsManager::Instance())
        m->ShowInterstitialWithLoadingInst();
}

void DirectAdsClient::LoadRewardedAd() { m_Source->Load(AdFormat::Rewarded); }

bool DirectAdsClient::IsRewardedAvailable()
{
    if (m_Source->IsReady(AdFormat::Rewarded))
        return true;
    LoadRewardedAd();
    return false;
}

void DirectAdsClient::ShowRewardedAd()
{
    if (!m_Source->IsReady(AdFormat::Rewarded))
    {
        LoadRewardedAd();
        return;
    }
    AdsManager::IsInterstitialAdPresent = true;
    m_Source->Show(AdFormat::Rewarded, "");
    AnalyticsCall::Send(std::string("Rewarded_") + AdsManager::kDirectLabel + "_Show");
}
} // namespace sky
