// The ad manager over sources that do what each test says: the pacing gate, no advert over a
// running flight, the load retries and their cap, the order in which a rewarded video is looked
// for, one video per request, the consent step and the app-open advert.
#include "ads/AdGuards.h"
#include "ads/AdOnNoTouch.h"
#include "ads/Toast.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/GameAnalytics.h"
#include "tests/ads/ServicesTestSupport.h"

namespace sky::test
{
namespace
{
// One static flag answers both questions, so a test starts and ends the flight without holding the
// object.
class Flight final : public RunningFlight
{
public:
    static inline bool running = false;
    bool IsRunning() override { return running; }
    bool InMission() override { return running; }
};

// Reports whatever name a test writes into `current`. The camera and the prefab are null, which
// the interface allows.
class Screens final : public ScreenManager
{
public:
    static inline std::string current;
    GameObject* MainPlaneCam() override { return nullptr; }
    const std::string& CurrentScreenName() override { return current; }
    void SetCurrentScreenName(const std::string& n) override { current = n; }
    std::shared_ptr<Prefab> PostMissionCamera() override { return nullptr; }
};

// Launch builds the objects anew for each start, so a test can play several launches in a row.
// What has to be put back afterwards is the pair of installed finders, which are process-wide.
class AdsManagerTest : public ServicesTest
{
public:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Kept for TearDown: a fake finder left installed would answer lookups in later tests too.
        // The fakes' own static values also outlive a test, hence their reset below.
        m_Flight = RunningFlight::Installed();
        m_Screens = ScreenManager::Installed();
        Flight::running = false;
        Screens::current.clear();
        // Finder is a plain function pointer, so the lambda can capture nothing; the local static
        // gives it an object that stays valid for as long as the finder is installed.
        RunningFlight::Install([]() -> RunningFlight* {
            static Flight f;
            return &f;
        });
        // With a null finder Existing() returns null, so by default the manager runs as in a scene
        // without screens. The main-menu test installs its own.
        ScreenManager::Install(nullptr);
    }
    void TearDown() override
    {
        RunningFlight::Install(m_Flight);
        ScreenManager::Install(m_Screens);
        ServicesTest::TearDown();
    }
    // The services' object with the manager and the direct client on fake sources, started;
    // unless `ask`, the player answered the consent step at an earlier launch.
    AdsManager* Launch(bool consentOverMainMenu = false, bool ask = false)
    {
        // Marks the question as answered, not the answer as yes: tests that read analytics events
        // call Consent() or AcceptPolicy() as well.
        if (!ask)
            PlayerPrefs::SetInt(AdsManager::kPolicyShownKey, 1);
        // Cleared first, so that a second launch in one test cannot go on using the networks of
        // the first.
        mediation = direct = nullptr;
        // Set before the components exist, because they get their networks through it. The raw
        // pointer is taken while `n` still owns the network; the return then hands ownership to
        // the caller. A label other than the mediation's counts as the direct client.
        AdsManager::NetworkFactory = [this](const std::string& label) {
            auto n = std::make_unique<FakeAdNetwork>(label);
            (label == AdsManager::kMediationLabel ? mediation : direct) = n.get();
            return n;
        };
        GameObject* g = GameObject::Create("Services");
        GameObject* panel = GameObject::Create("Consent");
        // The panel and the cover start hidden, so finding one active later proves that the
        // manager showed it. Both are assigned before the first tick.
        panel->SetActive(false);
        cover = GameObject::Create("AdLoading");
        cover->SetActive(false);
        AdsManager* m = g->AddComponent<AdsManager>();
        m->ConsentOverMainMenu = consentOverMainMenu;
        m->CustomPrivacyPolicyPanel = panel;
        m->AdLoadingInst = cover;
        g->AddComponent<DirectAdsClient>();
        analytics = g->AddComponent<AnalyticsCall>();
        // After these two steps the start-up is through: tests read the load counts and the
        // consent panel right after Launch.
        World::Tick(Time::kFixedDeltaTime);
        World::Tick(Time::kFixedDeltaTime);
        return m;
    }
    static int Count(const std::vector<AdFormat>& shows, AdFormat f)
    {
        return static_cast<int>(std::count(shows.begin(), shows.end(), f));
    }
    // Real seconds, with the game standing still (time scale 0) or not.
    static void RealSeconds(float s)
    {
        // Advances in whole fixed steps, so the time reached can differ from `s` by about a step.
        // Tests therefore check a little before and a little after a deadline, not on it.
        for (float t = 0; t < s; t += Time::kFixedDeltaTime)
            World::Tick(Time::kFixedDeltaTime);
    }

    // Borrowed pointers, owned by whoever called the factory; the next Launch replaces them.
    FakeAdNetwork* mediation = nullptr;
    FakeAdNetwork* direct = nullptr;
    GameObject* cover = nullptr;
    AnalyticsCall* analytics = nullptr;

private:
    RunningFlight::Finder m_Flight = nullptr;
    ScreenManager::Finder m_Screens = nullptr;
};
} // namespace

TEST_F(AdsManagerTest, ThePacingGateWaitsForLevelsPlayedAndForTimeSinceTheLastInterstitial)
{
    struct Case
    {
        const char* what;
        bool levelDependant;
        int levelsDone; // "StartAdsAfterLevel"; the limit is its default, 2
        float sinceLast;
        bool shows;
    };
    // The level count must exceed the limit (2 is refused, 3 passes), while the time may equal its
    // limit of 30 s (29 is refused, 30 passes). The level rows use 100 s so that time cannot be
    // what refuses them, and the time rows use 0 levels to show that levels are then ignored.
    const Case cases[] = {
        {"a fresh install", true, 0, 100, false},
        {"two levels done", true, 2, 100, false},
        {"three levels done", true, 3, 100, true},
        {"not by levels, 29 s since the start", false, 0, 29, false},
        {"not by levels, 30 s since the start", false, 0, 30, true},
    };
    for (const Case& c : cases)
    {
        ResetProcess();
        // Must come before Launch, which saves the key that marks the consent step as answered;
        // wiping afterwards would remove it again.
        PlayerPrefs::DeleteAll();
        AdsManager* m = Launch();
        mediation->ready[AdFormat::Interstitial] = true;
        StaticVariables::IsLevelDependant = c.levelDependant;
        PlayerPrefs::SetInt(StaticVariables::StartAdsAfterLevel, c.levelsDone);
        m->TimeDuration = c.sinceLast;
        m->ShowInterstitialWithLoadingInst();
        EXPECT_EQ(cover->activeSelf(), c.shows) << c.what << ": the cover comes first";
        RealSeconds(0.5f);
        EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), c.shows ? 1 : 0) << c.what;
        if (!c.shows)
            continue;
        RealSeconds(0.3f);
        EXPECT_FALSE(cover->activeSelf()) << c.what;
        // The clock stood at 30 or 100 before the request, so a value under 1 can only come from a
        // restart.
        EXPECT_LT(m->TimeDuration, 1.0f) << c.what << ": the clock starts again at the show";
        mediation->Close(AdFormat::Interstitial);
        // Another advert is ready at once, so the refusal that follows comes from the clock and
        // not from an empty source.
        mediation->ready[AdFormat::Interstitial] = true;
        m->ShowInterstitialWithLoadingInst();
        RealSeconds(1);
        EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 1) << c.what << ": not again so soon";
    }
}

// The idle countdown promises an advert, so it shows only while the pacing gate would let one
// through; otherwise it runs unseen and its request is refused as any other.
TEST_F(AdsManagerTest, TheIdleCountdownShowsOnlyWhenItsAdvertMayCome)
{
    AdsManager* m = Launch();
    mediation->ready[AdFormat::Interstitial] = true;
    GameObject* countdown = GameObject::Create("Countdown");
    countdown->SetActive(false);
    AdOnNoTouch* idle = GameObject::Create("Idle")->AddComponent<AdOnNoTouch>();
    idle->showingAdPanel = countdown;
    idle->idleTimeThreshold = 10;
    // The threshold is 10 s, so at 11 s the countdown is already running, and by 17 s it has ended
    // and made its request. The request is recorded even though the gate refuses the advert.
    Seconds(11);
    EXPECT_FALSE(countdown->activeSelf()) << "a new player: the gate lets nothing through";
    Seconds(6);
    EXPECT_EQ(Ads::InterstitialRequests(), std::vector<std::string>{"AdOnNoTouch"});
    EXPECT_TRUE(mediation->shows.empty());
    // Opens both halves of the gate: 3 levels against the limit of 2, and 60 s against 30.
    PlayerPrefs::SetInt(StaticVariables::StartAdsAfterLevel, 3);
    m->TimeDuration = 60;
    // Starts the idle time from zero, so the same 11 s lead into a second countdown.
    idle->ResetTouchTimer();
    Seconds(11);
    EXPECT_TRUE(countdown->activeSelf());
    Seconds(7);
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 1);
}

TEST_F(AdsManagerTest, TheClockCountsGameTimeAndStandsStillWhileTheGameDoes)
{
    AdsManager* m = Launch();
    // Read after Launch, whose ticks may already have moved the clock.
    const float start = m->TimeDuration;
    Time::SetTimeScale(0);
    RealSeconds(5);
    EXPECT_FLOAT_EQ(m->TimeDuration, start);
    Time::SetTimeScale(1);
    Seconds(5);
    EXPECT_NEAR(m->TimeDuration, start + 5, 0.05f);
}

TEST_F(AdsManagerTest, NoInterstitialEverComesOverARunningFlight)
{
    AdsManager* m = Launch();
    // The gate is opened by hand, with levels ignored and 100 s on the clock, which leaves the
    // flight as the one reason to refuse.
    StaticVariables::IsLevelDependant = false;
    m->TimeDuration = 100;
    mediation->ready[AdFormat::Interstitial] = true;
    Flight::running = true;
    // Three ways to ask: with the cover first, directly, and through Ads. The second of waiting
    // afterwards would reveal a show that was merely delayed.
    m->ShowInterstitialWithLoadingInst();
    m->ShowInterstitial();
    Ads::ShowInterstitial("Somewhere");
    RealSeconds(1);
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 0);
    // The same request now passes, which proves that the flight was what held it back. Without the
    // cover the advert shows within the call.
    Flight::running = false;
    m->ShowInterstitial();
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 1);
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterDoublingWaitsUpToACap)
{
    AdsManager* m = Launch();
    ASSERT_EQ(mediation->loads[AdFormat::Interstitial], 1) << "the start-up loads one";
    // Four failures in a row: the next load comes 2, 4, 8 and 16 s after each, not sooner.
    int loads = 1;
    for (float wait : {2.0f, 4.0f, 8.0f, 16.0f})
    {
        mediation->Answer(AdFormat::Interstitial, false);
        // Checks 0.1 s before and 0.1 s after the due time. For the first failure that is 1.9 s
        // with still 1 load, then 2.1 s with 2.
        Seconds(wait - 0.1f);
        EXPECT_EQ(mediation->loads[AdFormat::Interstitial], loads) << wait;
        Seconds(0.2f);
        EXPECT_EQ(mediation->loads[AdFormat::Interstitial], ++loads) << wait;
    }
    // Then 32, and from there on no longer than the cap, however many more fail.
    for (int i = 0; i < 8; ++i)
    {
        // The fifth failure waits 32 s, which fits within the cap; the later ones wait the cap
        // itself. A wait that kept doubling would leave the count behind here.
        mediation->Answer(AdFormat::Interstitial, false);
        Seconds(AdsManager::kMaxRetryDelay + 0.1f);
        EXPECT_EQ(mediation->loads[AdFormat::Interstitial], ++loads) << i;
    }
    // Attempts count from 0, so the waits 2, 4, 8, 16, 32, 64 put 64 at index 5. Index 1000 must
    // give the cap too, however large the uncapped power would be.
    EXPECT_FLOAT_EQ(AdsManager::RetryDelay(5), 64);
    EXPECT_FLOAT_EQ(AdsManager::RetryDelay(1000), 64);
    // A load that works starts the count again: the next failure waits 2 s.
    mediation->Answer(AdFormat::Interstitial, true);
    EXPECT_EQ(m->interstitialRetryAttempt, 0);
    mediation->ready[AdFormat::Interstitial] = false;
    mediation->Answer(AdFormat::Interstitial, false);
    Seconds(2.1f);
    EXPECT_EQ(mediation->loads[AdFormat::Interstitial], ++loads);
}

TEST_F(AdsManagerTest, ARewardedVideoComesFromTheFirstSourceThatHasOneReady)
{
    struct Case
    {
        const char* what;
        bool mediationVideo, mediationInterstitial, directVideo, directInterstitial;
    };
    struct Expect
    {
        bool fromMediation;
        AdFormat format;
        bool none;
    };
    // Each row takes away the source that served the row above, so together they fix the order:
    // mediation video, mediation interstitial, direct video, direct interstitial.
    const std::pair<Case, Expect> cases[] = {
        {{"everything ready", true, true, true, true}, {true, AdFormat::Rewarded, false}},
        {{"the mediation's interstitial in its place", false, true, true, true}, {true, AdFormat::Interstitial, false}},
        {{"the direct video", false, false, true, true}, {false, AdFormat::Rewarded, false}},
        {{"the direct interstitial in its place", false, false, false, true}, {false, AdFormat::Interstitial, false}},
        {{"nothing anywhere", false, false, false, false}, {false, AdFormat::Rewarded, true}},
    };
    for (const auto& [c, e] : cases)
    {
        ResetProcess();
        // Given after the reset and before the launch, since the last row expects analytics events
        // and none are sent without consent.
        Consent();
        AdsManager* m = Launch();
        mediation->ready[AdFormat::Rewarded] = c.mediationVideo;
        mediation->ready[AdFormat::Interstitial] = c.mediationInterstitial;
        direct->ready[AdFormat::Rewarded] = c.directVideo;
        direct->ready[AdFormat::Interstitial] = c.directInterstitial;
        // Drops what the launch itself sent, so the events found below belong to this request.
        sink.events.clear();
        m->ShowRewardedAd();
        std::vector<AdFormat> shown = mediation->shows;
        for (AdFormat f : direct->shows)
            shown.push_back(f);
        if (e.none)
        {
            EXPECT_TRUE(shown.empty()) << c.what;
            EXPECT_TRUE(sink.Has(AnalyticsService::Events, "No_Rewarded_Available_Internet")) << c.what;
            EXPECT_TRUE(sink.Has(AnalyticsService::GameAnalytics, "ad")) << c.what;
            // The flag must stay down when nothing was shown, or the player's next return to the
            // game would pass for a return from an advert.
            EXPECT_FALSE(AdsManager::IsInterstitialAdPresent) << c.what;
            continue;
        }
        // Both sources are counted together, so a second advert from the other source would fail
        // here; the check on the source follows below.
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0], e.format) << c.what;
        EXPECT_EQ(e.fromMediation ? mediation->shows.size() : direct->shows.size(), 1u) << c.what;
        // Despite its name the flag is raised for a rewarded video as well: it stands for a
        // full-screen advert of either kind.
        EXPECT_TRUE(AdsManager::IsInterstitialAdPresent) << c.what;
    }
}

TEST_F(AdsManagerTest, WithoutAnyVideoTheRequestIsToldAndTheToastSaysSo)
{
    GameObject* t = GameObject::Create("Toast");
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    Toast* toast = t->AddComponent<Toast>();
    toast->Panel = panel;
    Consent();
    AdsManager* m = Launch();
    // Written after the launch, so the connection state has to be looked up at the request. It
    // decides the event's ending: _No_Internet here, _Internet in the test above.
    WriteSettings(R"({"online": false})");
    m->ShowRewardedAd();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(toast->Shown(), "No AD Available, Check Your Internet.");
    EXPECT_TRUE(sink.Has(AnalyticsService::Events, "No_Rewarded_Available_No_Internet"));
    RealSeconds(3);
    EXPECT_FALSE(panel->activeSelf()) << "it goes by itself";
}

TEST_F(AdsManagerTest, AnInterstitialInPlaceOfAVideoPaysWhenItIsClosedNotWhenItShows)
{
    AdsManager* m = Launch();
    // No level is done and the clock is not moved on, yet the interstitial shows: in place of a
    // video it is not held back by the pacing gate.
    mediation->ready[AdFormat::Interstitial] = true;
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::CashReward);
    ASSERT_EQ(mediation->shows, std::vector<AdFormat>{AdFormat::Interstitial});
    // Up from the show until the close: it marks an interstitial that still has a reward to pay.
    EXPECT_TRUE(m->RewardedGiven);
    RealSeconds(1);
    EXPECT_FALSE(RewardedAdsController::HasEarnedReward()) << "showing is not watching";
    mediation->Close(AdFormat::Interstitial);
    EXPECT_TRUE(RewardedAdsController::HasEarnedReward()) << "closed, however early: paid";
    EXPECT_FALSE(m->RewardedGiven);
    EXPECT_FALSE(AdsManager::IsInterstitialAdPresent);
}

TEST_F(AdsManagerTest, TwoTapsWithinAQuarterSecondShowOneVideo)
{
    AdsManager* m = Launch();
    mediation->ready[AdFormat::Rewarded] = true;
    m->ShowRewardedAd();
    mediation->ready[AdFormat::Rewarded] = true; // even with a second one ready at once
    // Comes in the same step as the first request, well inside the quarter second.
    m->ShowRewardedAd();
    EXPECT_EQ(Count(mediation->shows, AdFormat::Rewarded), 1);
    // Nor while the first one is still on the screen, however long after.
    RealSeconds(1);
    m->ShowRewardedAd();
    EXPECT_EQ(Count(mediation->shows, AdFormat::Rewarded), 1);
    mediation->Close(AdFormat::Rewarded);
    // The video made ready above was not used up by the refused requests, so it can serve this
    // one.
    m->ShowRewardedAd();
    EXPECT_EQ(Count(mediation->shows, AdFormat::Rewarded), 2) << "a new request after it closed";
}

TEST_F(AdsManagerTest, TheConsentStepComesAfterTheLoadsHoldsTheGameAndIsAskedOnce)
{
    AdsManager* m = Launch(false, true);
    // The sources were asked for their adverts first.
    EXPECT_EQ(mediation->loads[AdFormat::Interstitial], 1);
    EXPECT_EQ(mediation->loads[AdFormat::Rewarded], 1);
    EXPECT_EQ(mediation->loads[AdFormat::AppOpen], 1);
    GameObject* panel = m->CustomPrivacyPolicyPanel.Get();
    // The panel is already up while each format has been loaded once, so the loads did not wait
    // for the answer.
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0) << "the game waits for the answer";
    analytics->Event("WhileAsking");
    GameAnalytics::Design("WhileAsking");
    EXPECT_TRUE(sink.events.empty()) << "nothing is sent before the answer";
    m->AcceptPolicy();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(AdsManager::kPolicyShownKey), 1);
    EXPECT_TRUE(Analytics::Consented());
    EXPECT_TRUE(mediation->consented);
    analytics->Event("AfterAccepting");
    // Exactly one event arrives: those raised while the panel was open are dropped, not kept and
    // sent later.
    EXPECT_EQ(sink.Names(AnalyticsService::Events), std::vector<std::string>{"AfterAccepting"});

    // Saved keys survive a relaunch, and this is what keeps the question from coming back.
    Relaunch();
    AdsManager* again = Launch(false, true);
    EXPECT_FALSE(again->CustomPrivacyPolicyPanel->activeSelf()) << "answered once, never asked again";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdsManagerTest, ADeclinedConsentIsSavedAndKeepsAnalyticsOff)
{
    AdsManager* m = Launch(false, true);
    m->DeclinePolicy();
    EXPECT_EQ(PlayerPrefs::GetInt(AdsManager::kPolicyShownKey), 1);
    // The default of -1 tells a saved refusal (0) from a key that was never written. The other key
    // is 1 either way, as it records the asking and not the answer.
    EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kConsentKey, -1), 0);
    analytics->Event("Declined");
    EXPECT_TRUE(sink.events.empty());
    Relaunch();
    AdsManager* again = Launch(false, true);
    EXPECT_FALSE(again->CustomPrivacyPolicyPanel->activeSelf());
}

TEST_F(AdsManagerTest, TheConsentPanelWaitsForTheMainMenu)
{
    // Replaces the null finder from SetUp; TearDown puts the earlier one back. `current` is still
    // empty here, so no screen counts as the main menu yet.
    ScreenManager::Install([]() -> ScreenManager* {
        static Screens s;
        return &s;
    });
    AdsManager* m = Launch(true, true);
    Seconds(2);
    EXPECT_FALSE(m->CustomPrivacyPolicyPanel->activeSelf()) << "not over the loading screen";
    Screens::current = "MainMenu";
    // One step is enough: the manager looks at the screen name again while it waits.
    World::Tick(Time::kFixedDeltaTime);
    EXPECT_TRUE(m->CustomPrivacyPolicyPanel->activeSelf());
}

TEST_F(AdsManagerTest, TheAppOpenAdvertWaitsForTheSecondLaunchAndAReturnFromElsewhere)
{
    AdsManager* m = Launch(false, true);
    m->AcceptPolicy();
    mediation->ready[AdFormat::AppOpen] = true;
    Seconds(2.1f);
    EXPECT_EQ(Count(mediation->shows, AdFormat::AppOpen), 0) << "the very first launch";
    // Saved by the first launch; the second finds it and may then show the advert.
    EXPECT_EQ(PlayerPrefs::GetInt(AdsManager::kFirstKey), 1);

    Relaunch();
    m = Launch(false, true);
    // The banner has to be up beforehand, or its hiding and return could not be seen.
    m->ShowBanner();
    mediation->ready[AdFormat::AppOpen] = true;
    Seconds(1.9f);
    EXPECT_EQ(Count(mediation->shows, AdFormat::AppOpen), 0);
    Seconds(0.2f);
    EXPECT_EQ(Count(mediation->shows, AdFormat::AppOpen), 1) << "2 s after the manager is ready";
    EXPECT_FALSE(mediation->views[AdFormat::Banner]) << "the app-open advert hides the banner";
    mediation->Close(AdFormat::AppOpen);
    EXPECT_TRUE(mediation->views[AdFormat::Banner]) << "and brings it back";

    // Back from a full-screen advert: no app-open advert; back from elsewhere: one.
    mediation->ready[AdFormat::AppOpen] = true;
    // Set by hand to the state a full-screen advert leaves behind. The pause and resume that
    // follow play the player's leaving and coming back.
    AdsManager::IsInterstitialAdPresent = true;
    m->OnApplicationPause(true);
    m->OnApplicationPause(false);
    EXPECT_EQ(Count(mediation->shows, AdFormat::AppOpen), 1);
    // The return uses the flag up, so the next one counts as coming from elsewhere and shows the
    // advert that was held back.
    EXPECT_FALSE(AdsManager::IsInterstitialAdPresent);
    m->OnApplicationPause(true);
    m->OnApplicationPause(false);
    EXPECT_EQ(Count(mediation->shows, AdFormat::AppOpen), 2);
}
} // namespace sky::test

namespace sky::test
{
TEST_F(AdsManagerTest, TheDelayedRequestCoversWithItsBarOrWaitsForALoad)
{
    AdsManager* m = Launch();
    GameObject* loading = GameObject::Create("Loading");
    loading->SetActive(false);
    m->Loading = loading;
    // Opens the pacing gate, so that what is ready decides the outcome and not the levels or the
    // clock.
    StaticVariables::IsLevelDependant = false;
    m->TimeDuration = 100;
    // With the cover: nothing ready, nothing at all (but a load is started).
    const int loads = mediation->loads[AdFormat::Interstitial];
    m->ShowInt(true, false);
    RealSeconds(8);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 0);
    EXPECT_GT(mediation->loads[AdFormat::Interstitial], loads);
    // Ready: the bar, then the advert 1.2 s later.
    mediation->ready[AdFormat::Interstitial] = true;
    m->ShowInt(true, false);
    EXPECT_TRUE(loading->activeSelf());
    // The two waits enclose the 1.2 s: nothing at 1.1 s, the advert by 1.8 s.
    RealSeconds(1.1f);
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 0);
    RealSeconds(0.7f);
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 1);
    mediation->Close(AdFormat::Interstitial);
    // Without the cover and nothing ready: asked again 5 s later, whatever came in between.
    m->TimeDuration = 100;
    m->ShowInt(false, false);
    // Made ready after the request, which found nothing. The advert stays unused at 4.8 s and
    // shows by 5.8 s, so it comes from the second try and not from the load.
    mediation->ready[AdFormat::Interstitial] = true;
    RealSeconds(4.8f);
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 1);
    RealSeconds(1);
    EXPECT_EQ(Count(mediation->shows, AdFormat::Interstitial), 2);
}
} // namespace sky::test
