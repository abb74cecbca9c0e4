/*
 * Decides when an advert may show, which source supplies it, and what happens once it closes.
 * Start installs the listener and initialises the mediation source, whose callback loads the
 * full-screen formats and schedules the app-open advert. Interstitial requests pass GateOpen and
 * try mediation before the direct client; rewarded requests skip that gate and have their own
 * fallbacks. IsInterstitialAdPresent links the parts: a show raises it, and a close, a failed
 * display or a return to the foreground lowers it. Update must run every frame, because it drives
 * the mediation source's clock and the pacing timer.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ads/AdGuards.h"
#include "ads/Connectivity.h"
#include "ads/DirectAdsClient.h"
#include "ads/ExternalLinks.h"
#include "ads/HouseAdNetwork.h"
#include "ads/LoadingProgress.h"
#include "ads/RewardedAdsController.h"
#include "ads/Toast.h"
#include "analytics/Analytics.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/GameAnalytics.h"
#include "analytics/MetricsReporter.h"
#include "analytics/RemoteSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
Ref<AdsManager> g_Instance;

using GA = GameAnalytics::AdAction;
using GAType = GameAnalytics::AdType;

std::string Label() { return AdsManager::kMediationLabel; }

void AdsCount(const std::string& category, const std::string& value)
{
    MetricsReporter::ReportCustomEvent(MetricsReporter::AnalyticsType::Extras, {"AdsCount", category, value});
}
} // namespace

AdsManager* AdsManager::Instance() { return g_Instance.Get(); }

void AdsManager::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, SdkKey);
    SKY_FIELD(v, InterstitialAdUnitId);
    SKY_FIELD(v, RewardedAdUnitId);
    SKY_FIELD(v, BannerAdUnitId);
    SKY_FIELD(v, MRecAdUnitId);
    SKY_FIELD(v, AppOpenAdUnitId);
    SKY_FIELD(v, progress);
    SKY_FIELD(v, AdLoadingInst);
    SKY_FIELD(v, Loading);
    SKY_FIELD(v, CustomPrivacyPolicyPanel);
    SKY_FIELD(v, ConsentOverMainMenu);
}

// Doubles from 2 s: attempt 0 gives 2, 1 gives 4, 2 gives 8, until kMaxRetryDelay caps it. The
// clamp keeps the exponent between 1 and 17, so the power stays finite for any input.
float AdsManager::RetryDelay(int attempt)
{
    attempt = std::clamp(attempt, 0, 16);
    return std::min(std::pow(2.0f, static_cast<float>(attempt + 1)), kMaxRetryDelay);
}

void AdsManager::Awake()
{
    // The first manager to wake keeps the slot. OnDestroy clears it only for that one, so the end
    // of a second manager does not unregister the first.
    if (!g_Instance)
        g_Instance = this;
    DontDestroyOnLoad(gameObject());
    if (NetworkFactory)
        m_Mediation = NetworkFactory(kMediationLabel);
    // Covers both no factory and a factory that returns nothing, so m_Mediation is set from here
    // on; the other methods use it without a null check.
    if (!m_Mediation)
        m_Mediation = std::make_unique<HouseAdNetwork>(kMediationLabel, "mediation",
                                                       std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::Rewarded,
                                                                             AdFormat::Banner, AdFormat::MREC,
                                                                             AdFormat::AppOpen});
}

void AdsManager::OnDestroy()
{
    if (g_Instance.Get() == this)
        g_Instance.Reset();
}

void AdsManager::Start()
{
    isFirstAppopenCalled = false;
    // The listener goes in before Initialise, so that no outcome arrives without a handler. Its
    // lambdas hold a raw this, so the source must not outlive the manager.
    PrepareListener();
    m_Mediation->Initialise([this] { OnInitialised(); });
}

void AdsManager::PrepareListener()
{
    AdNetwork::Listener l;
    // Only interstitials and rewarded videos keep a retry count. An app-open advert that failed to
    // load is asked for again by ShowAdIfReady.
    l.loaded = [this](AdFormat f) {
        if (f == AdFormat::Interstitial)
            interstitialRetryAttempt = 0;
        else if (f == AdFormat::Rewarded)
            rewardedRetryAttempt = 0;
    };
    l.loadFailed = [this](AdFormat f, const std::string& why) {
        Debug::Log(std::string("ads: the ") + AdFormatName(f) + " did not load (" + why + ")");
        if (f == AdFormat::Interstitial)
            RetryLoad(f, interstitialRetryAttempt);
        else if (f == AdFormat::Rewarded)
            RetryLoad(f, rewardedRetryAttempt);
    };
    l.displayFailed = [this](AdFormat f, const std::string& why) {
        Debug::LogWarning(std::string("ads: the ") + AdFormatName(f) + " could not show (" + why + ")");
        // Nothing came up, so nothing will close: the game must not wait for a return that
        // never comes, nor pay a substitute's reward.
        IsInterstitialAdPresent = false;
        RewardedGiven = false;
        if (f == AdFormat::Interstitial || f == AdFormat::Rewarded)
            m_Mediation->Load(f);
    };
    l.hidden = [this](AdFormat f) { OnHidden(f); };
    l.rewardReceived = [this](AdFormat) { ReportReward(); };
    l.revenuePaid = [this](const AdImpression& i) { OnRevenuePaid(i); };
    m_Mediation->SetListener(std::move(l));
}

void AdsManager::OnInitialised()
{
    m_Initialised = true;
    // Interstitials, rewarded videos, the banner and the MREC (their views are made when first
    // shown), the app-open advert, then the consent step.
    m_Mediation->Load(AdFormat::Interstitial);
    m_Mediation->Load(AdFormat::Rewarded);
    m_Mediation->Load(AdFormat::AppOpen);
    SKY_INVOKE(ShowAdIfReady, 2.0f);
    if (!ConsentOverMainMenu)
        CheckingPolicyPanel();
}

void AdsManager::Update()
{
    // The source runs on unscaled time and goes on loading while the game is paused. TimeDuration
    // uses scaled time, so seconds at time scale 0 do not count towards the next interstitial.
    m_Mediation->Update(Time::unscaledDeltaTime());
    TimeDuration += Time::deltaTime();
    // The consent panel is the first thing the player answers, over the main menu (not over
    // the loading screen, which it would stop).
    if (m_Initialised && !m_ConsentChecked && ConsentOverMainMenu)
        if (ScreenManager* s = ScreenManager::Existing(); s && s->CurrentScreenName() == "MainMenu")
            CheckingPolicyPanel();
}

void AdsManager::RetryLoad(AdFormat format, int& attempt)
{
    const float delay = RetryDelay(attempt);
    // The counter belongs to the caller and is changed by reference. The delay used its old value,
    // so the first failure waits 2 s and the second 4 s, until a successful load resets it to 0.
    attempt = std::min(attempt + 1, 16);
    const std::string name = format == AdFormat::Interstitial ? "RetryInterstitial" : "RetryRewarded";
    Debug::Log(std::string("ads: loading the ") + AdFormatName(format) + " again in " +
               std::to_string(static_cast<int>(delay)) + " s");
    Invoke(name, delay, [this, format] { m_Mediation->Load(format); });
}

bool AdsManager::PacingAllows() const
{
    // The level rule refuses while the limit is at or above StartAdsAfterLevel: with a limit of 2,
    // the values 0 to 2 are refused and 3 passes. The time rule applies in either case.
    if (StaticVariables::IsLevelDependant && PlayerPrefs::GetInt(StaticVariables::StartAdsAfterLevelLimit, 2) >=
                                                 PlayerPrefs::GetInt(StaticVariables::StartAdsAfterLevel, 0))
        return false;
    return TimeDuration >= static_cast<float>(StaticVariables::ShowAdAfterTimeLimit);
}

bool AdsManager::GateOpen(const char* what) const
{
    if (RunningFlight::Now())
    {
        Debug::Log(std::string("ads: no ") + what + " over a running flight");
        return false;
    }
    // m_CoverRunning closes the gate during CoverRoutine's first wait, when the advert has not
    // raised IsInterstitialAdPresent yet.
    if (IsInterstitialAdPresent || m_CoverRunning)
        return false;
    return PacingAllows();
}

void AdsManager::SendNoInterstitialEvents()
{
    AnalyticsCall::Send(Connectivity::Reachable() ? "No_Interstitial_Available_Internet"
                                                  : "No_Interstitial_Available_No_Internet");
    AdsCount("Interstitial", "No_Interstitial");
    GameAnalytics::Ad(GA::FailedShow, GAType::Interstitial, kDirectLabel, "Interstitial_Failed");
}

void AdsManager::SendNoRewardedEvents()
{
    AnalyticsCall::Send(Connectivity::Reachable() ? "No_Rewarded_Available_Internet"
                                                  : "No_Rewarded_Available_No_Internet");
    AdsCount("Rewarded", "No_Rewarded");
    GameAnalytics::Ad(GA::FailedShow, GAType::RewardedVideo, kDirectLabel, "Rewarded_Failed");
}

bool AdsManager::ShowMediationInterstitial()
{
    // Raised before Show, so the gate is closed from this moment; a failed display lowers it again
    // through the listener.
    IsInterstitialAdPresent = true;
    m_Mediation->Show(AdFormat::Interstitial, "");
    AnalyticsCall::Send(Label() + "_Interstitial_Show");
    AdsCount("Interstitial", Label() + "_Interstitial");
    GameAnalytics::Ad(GA::Show, GAType::Interstitial, Label(), Label() + "_Interstitial");
    return true;
}

bool AdsManager::ShowDirectInterstitial()
{
    DirectAdsClient* direct = DirectAdsClient::Existing();
    if (!direct)
        return false;
    AdsCount("Interstitial", std::string(kDirectLabel) + "_Interstitial");
    bool shown = direct->ShowSimpleInterstitial(false);
    IsInterstitialAdPresent = shown;
    return shown;
}

void AdsManager::ShowInterstitialWithLoadingInst()
{
    if (!GateOpen("interstitial"))
        return;
    DirectAdsClient* direct = DirectAdsClient::Existing();
    // The source is chosen here and handed to the routine, so the cover goes up only when one of
    // them reports an advert ready.
    if (m_Mediation->IsReady(AdFormat::Interstitial))
        StartCoroutine("CoverRoutine", CoverRoutine(true));
    else if (direct && direct->IsInterstitialReady())
        StartCoroutine("CoverRoutine", CoverRoutine(false));
    else
        SendNoInterstitialEvents();
}

Routine AdsManager::CoverRoutine(bool mediation)
{
    m_CoverRunning = true;
    // Restarted with the cover, not with the advert, so even a display that then fails uses up the
    // pacing interval.
    TimeDuration = 0;
    SetActiveIf(AdLoadingInst, true);
    // Real-time waits let the cover finish even at time scale 0. It leads the show call by 0.45 s
    // and stays 0.15 s after it, 0.6 s altogether.
    co_await WaitForSecondsRealtime{0.45f};
    if (mediation)
        ShowMediationInterstitial();
    else
        ShowDirectInterstitial();
    co_await WaitForSecondsRealtime{0.15f};
    SetActiveIf(AdLoadingInst, false);
    m_CoverRunning = false;
}

void AdsManager::ShowInterstitial()
{
    if (!GateOpen("interstitial"))
        return;
    DirectAdsClient* direct = DirectAdsClient::Existing();
    if (m_Mediation->IsReady(AdFormat::Interstitial))
    {
        ShowMediationInterstitial();
        TimeDuration = 0;
    }
    else if (direct && direct->IsInterstitialReady())
    {
        ShowDirectInterstitial();
        TimeDuration = 0;
    }
    else
        SendNoInterstitialEvents();
}

bool AdsManager::CheckInterstitialAdReady()
{
    // The mediation source needs an explicit Load. Both sources are asked before the results are
    // combined, so a ready mediation advert does not keep the direct client from preparing its
    // own.
    bool ready = m_Mediation->IsReady(AdFormat::Interstitial);
    if (!ready)
        m_Mediation->Load(AdFormat::Interstitial);
    DirectAdsClient* direct = DirectAdsClient::Existing();
    // The direct test also starts a load when it has nothing.
    bool directReady = direct && direct->IsInterstitialReady();
    return ready || directReady;
}

void AdsManager::ShowInt(bool isLoading, bool isDelay, bool /*unused*/)
{
    StartCoroutine("ShowInt", ShowIntRoutine(isLoading, isDelay));
}

Routine AdsManager::ShowIntRoutine(bool isLoading, bool isDelay)
{
    // Readiness here only chooses the path and the wait. A request made afterwards has the gate
    // and both sources checked again by ShowInterstitialWithLoadingInst.
    isIAdLoaded = CheckInterstitialAdReady();
    if (isLoading)
    {
        if (!isIAdLoaded)
            co_return;
        SetActiveIf(Loading, true);
        if (LoadingProgress* p = progress.Get())
            p->multiplaxer = 65;
        co_await WaitForSecondsRealtime{1.2f};
        ShowInterstitialWithLoadingInst();
        co_return;
    }
    // With nothing ready, five seconds give the loads just started a chance. isDelay matters only
    // when an advert was ready.
    if (!isIAdLoaded)
    {
        co_await WaitForSecondsRealtime{5.0f};
        ShowInterstitialWithLoadingInst();
        co_return;
    }
    if (isDelay)
        co_await WaitForSecondsRealtime{2.5f};
    ShowInterstitialWithLoadingInst();
}

void AdsManager::ShowRewardedAd() { StartCoroutine(RewardedRoutine()); }

Routine AdsManager::RewardedRoutine()
{
    // A second tap (or a second request) while one is on its way, or while an advert shows,
    // never plays a second video.
    if (!isShowAd || IsInterstitialAdPresent)
        co_return;
    // Stays down until 0.25 s after the show call, so quick repeats end at the check above.
    isShowAd = false;
    DirectAdsClient* direct = DirectAdsClient::Existing();
    // The order is mediation video, mediation interstitial, direct video, direct interstitial,
    // then a toast. PacingAllows is not consulted, so a recent interstitial does not hold back a
    // reward the player asked for.
    if (m_Mediation->IsReady(AdFormat::Rewarded))
    {
        IsInterstitialAdPresent = true;
        m_Mediation->Show(AdFormat::Rewarded, "");
        AnalyticsCall::Send(Label() + "_Rewarded_Show");
        AdsCount("Rewarded", Label() + "_Rewarded");
        GameAnalytics::Ad(GA::Show, GAType::RewardedVideo, Label(), Label() + "_Rewarded");
    }
    else if (m_Mediation->IsReady(AdFormat::Interstitial))
    {
        IsInterstitialAdPresent = true;
        // A plain interstitial brings no reward callback, so this marks its close as the moment to
        // pay; OnHidden reads and clears the mark.
        RewardedGiven = true;
        m_Mediation->Show(AdFormat::Interstitial, "");
        AnalyticsCall::Send("Rewarded_" + Label() + "_Interstitial_Show");
        AdsCount("Rewarded", Label() + "_InterAsRewarded");
        GameAnalytics::Ad(GA::Show, GAType::RewardedVideo, Label(), Label() + "_Rewarded_Interstitial");
    }
    else if (direct && direct->IsRewardedAvailable())
    {
        AdsCount("Rewarded", std::string(kDirectLabel) + "_Rewarded");
        direct->ShowRewardedAd();
    }
    else if (direct && direct->IsInterstitialReady())
    {
        AdsCount("Rewarded", std::string(kDirectLabel) + "_InterAsRewarded");
        direct->ShowSimpleInterstitial(true);
    }
    else
    {
        SendNoRewardedEvents();
        Toast::Show(Texts::Get("Ads.NoRewarded"));
    }
    co_await WaitForSecondsRealtime{0.25f};
    isShowAd = true;
}

void AdsManager::ReportReward()
{
    // The exception is caught here because OnHidden pays before it lowers IsInterstitialAdPresent;
    // an early exit would leave that flag up and the gate shut.
    try
    {
        Data_QK::RewardedAdWatched();
    }
    catch (const std::exception&)
    {
        GameAnalytics::Warning(gameObject()->GetName() + "-" +
                               std::to_string(static_cast<int>(StaticVariables::rewardAdType)) +
                               "_Error Occured On During Given AD Type");
    }
}

void AdsManager::OnHidden(AdFormat format)
{
    switch (format)
    {
    case AdFormat::Interstitial:
        if (RewardedGiven)
        {
            RewardedGiven = false;
            ReportReward();
        }
        IsInterstitialAdPresent = false;
        m_Mediation->Load(AdFormat::Interstitial);
        break;
    case AdFormat::Rewarded:
        // The house video never takes the player out of the game, so no return to the
        // foreground will lower the flag: its close does.
        IsInterstitialAdPresent = false;
        m_Mediation->Load(AdFormat::Rewarded);
        break;
    case AdFormat::AppOpen:
        // Puts the views back after ShowAdIfReady took them away. The MREC returns only if the
        // game still wants it.
        ShowBanner();
        if (isRectBannerAdPresent)
            m_Mediation->Show(AdFormat::MREC, "");
        m_Mediation->Load(AdFormat::AppOpen);
        break;
    default: break;
    }
}

void AdsManager::OnRevenuePaid(const AdImpression& i)
{
    Analytics::Send(AnalyticsService::Events, "ad_impression",
                    {{"ad_platform", std::string(kPlatformName)},
                     {"ad_source", i.networkName},
                     {"ad_unit_name", i.adUnitId},
                     {"ad_format", std::string(AdFormatName(i.format))},
                     {"value", i.revenue},
                     {"currency", std::string("USD")}});
    Analytics::Send(AnalyticsService::Attribution, "adRevenue",
                    {{"adUnit", i.adUnitId},
                     {"revenue", i.revenue},
                     {"network", i.networkName},
                     {"format", std::string(AdFormatName(i.format))},
                     {"impressionAdUnit", i.adUnitId}});
    MetricsReporter::ReportMediationRevenue(i.format, i.revenue, i.networkName, i.adUnitId);
}

void AdsManager::ShowBanner() { m_Mediation->Show(AdFormat::Banner, ""); }
void AdsManager::HideBannerAppOpen() { m_Mediation->Hide(AdFormat::Banner); }

void AdsManager::ShowMRecAdBanner()
{
    isRectBannerAdPresent = true;
    m_Mediation->Show(AdFormat::MREC, "");
}

void AdsManager::HideMRecAdBanner()
{
    m_Mediation->Hide(AdFormat::MREC);
    isRectBannerAdPresent = false;
}

// Unlike HideMRecAdBanner this leaves isRectBannerAdPresent as it was, which is how OnHidden knows
// to show the view again.
void AdsManager::HideMRecAdBannerAppOpen() { m_Mediation->Hide(AdFormat::MREC); }

void AdsManager::CheckingPolicyPanel()
{
    m_ConsentChecked = true;
    // The key ends the question for later launches. In a consent region it is written before the
    // panel shows, elsewhere only by an answer, so there an unanswered panel comes back at the
    // next launch.
    if (PlayerPrefs::HasKey(kPolicyShownKey))
        return;
    // In a consent region the consent flow runs once, answered or not; our flow is the panel.
    if (m_Mediation->InConsentRegion())
        PlayerPrefs::SetInt(kPolicyShownKey, 1);
    GameObject* panel = CustomPrivacyPolicyPanel.Get();
    if (!panel)
    {
        Debug::LogWarning("ads: no consent panel in the scene; analytics stay off");
        // Leaves before the time scale is touched: without a panel there would be no answer to
        // start the game again.
        return;
    }
    panel->SetActive(true);
    // The game waits for the answer.
    Time::SetTimeScale(0);
}

void AdsManager::AcceptPolicy()
{
    PlayerPrefs::SetInt(kPolicyShownKey, 1);
    Analytics::SetConsent(true);
    m_Mediation->SetUserConsent(true);
    SetActiveIf(CustomPrivacyPolicyPanel, false);
    // Undoes the stop made by CheckingPolicyPanel; both answers must do this or the game stays
    // frozen.
    Time::SetTimeScale(1);
    Debug::Log("consent: accepted; analytics on");
}

void AdsManager::DeclinePolicy()
{
    PlayerPrefs::SetInt(kPolicyShownKey, 1);
    Analytics::SetConsent(false);
    m_Mediation->SetUserConsent(false);
    SetActiveIf(CustomPrivacyPolicyPanel, false);
    Time::SetTimeScale(1);
    Debug::Log("consent: declined; analytics stay off");
}

void AdsManager::Event_VisitWebsite()
{
    ExternalLinks::OpenHttps(RemoteSettings::GetString("privacyPolicyUrl")).IgnoreError();
}

void AdsManager::ShowAdIfReady()
{
    // The first launch only writes the mark. isFirstAppopenCalled stays false, so
    // OnApplicationPause shows no app-open advert either; the next launch gets past this check.
    if (PlayerPrefs::GetInt(kFirstKey, 0) == 0)
    {
        PlayerPrefs::SetInt(kFirstKey, 1);
        return;
    }
    isFirstAppopenCalled = true;
    if (!m_Mediation->IsReady(AdFormat::AppOpen))
    {
        m_Mediation->Load(AdFormat::AppOpen);
        return;
    }
    if (RunningFlight::Now())
        return;
    HideBannerAppOpen();
    if (isRectBannerAdPresent)
        HideMRecAdBannerAppOpen();
    m_Mediation->Show(AdFormat::AppOpen, "");
}

void AdsManager::OnApplicationPause(bool paused)
{
    if (paused || !isFirstAppopenCalled)
        return;
    // Coming back with the flag up counts as the return from that advert: the flag is lowered and
    // the app-open advert skipped, so two adverts do not follow each other.
    if (IsInterstitialAdPresent)
    {
        IsInterstitialAdPresent = false;
        return;
    }
    ShowAdIfReady();
}
} // namespace sky
