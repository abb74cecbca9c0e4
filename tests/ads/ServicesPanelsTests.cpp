// The small services: the connectivity watchdog and its panel, the two A/B tests, the rating
// panel and the store page it opens, the links that may be opened, and the idle advert.
#include "ads/ABTests.h"
#include "ads/AdOnNoTouch.h"
#include "ads/CheckInternet.h"
#include "ads/Connectivity.h"
#include "ads/ExternalLinks.h"
#include "ads/LoadingProgress.h"
#include "ads/RateUs.h"
#include "analytics/AnalyticsCall.h"
#include "engine/ui/Text.h"
#include "tests/ads/ServicesTestSupport.h"

namespace sky::test
{
namespace
{
// Gives the value of its field at each question, so a test can cut and restore the network while
// the world is running.
class SwitchableNetwork : public Connectivity
{
public:
    bool online = true;
    bool IsReachable() override { return online; }
};

// Stands in for the system's link opener: it keeps each address it is handed and returns a default
// Status, which the https test reads as success. An address refused earlier never reaches the
// list.
class RecordingOpener : public LinkOpener
{
public:
    std::vector<std::string> opened;
    Status Open(const std::string& url) override
    {
        opened.push_back(url);
        return {};
    }
};

class PanelsTest : public ServicesTest
{
public:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Connectivity::Install(&network);
        ExternalLinks::SetOpener(&opener);
        // Both variants are statics that outlive a test. TheOfflineVariantNeverChecks leaves
        // NoNetPlayID at 1, a value with which the watchdog of a later test would not check at
        // all.
        NoNetABTest::NoNetPlayID = 0;
        ABTestController::TimerId = 0;
    }
    void TearDown() override
    {
        // The installed pointers refer to members of this fixture, so they have to be taken out
        // before it is destroyed. With nullptr, connectivity is read from the settings file again.
        Connectivity::Install(nullptr);
        ExternalLinks::SetOpener(nullptr);
        ServicesTest::TearDown();
    }
    // Counts the raw step handed to World::Tick, not scaled game time, so the loop also ends while
    // the game is frozen at a time scale of 0. A length that is no multiple of the step is rounded
    // up to a whole one.
    static void RealSeconds(float s)
    {
        for (float t = 0; t < s; t += Time::kFixedDeltaTime)
            World::Tick(Time::kFixedDeltaTime);
    }
    // Builds the watchdog with a hidden panel and runs one frame, so the seconds a test counts
    // afterwards begin with the component already in the world.
    CheckInternet* Watchdog()
    {
        GameObject* g = GameObject::Create("Services");
        panel = GameObject::Create("NoInternet");
        CheckInternet* c = g->AddComponent<CheckInternet>();
        c->PanelToShow = panel;
        panel->SetActive(false);
        World::Tick(Time::kFixedDeltaTime);
        return c;
    }
    SwitchableNetwork network;
    RecordingOpener opener;
    GameObject* panel = nullptr;
};
} // namespace

TEST_F(PanelsTest, OfflineTheGameFreezesBehindThePanelUntilARetryFindsTheNetwork)
{
    network.online = false;
    CheckInternet* c = Watchdog();
    // A scale other than 1 proves two things. The wait is in real seconds, since 5 scaled seconds
    // would be over after 2.5 and the check at 4.8 would find the panel shown. The speed given
    // back later is the one found at the freeze, not a plain 1.
    Time::SetTimeScale(2); // sped up when the check comes
    RealSeconds(4.8f);
    EXPECT_FALSE(panel->activeSelf()) << "the first check comes after 5 s";
    RealSeconds(0.4f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(c->IsNetConnected());
    // A retry while still offline changes nothing; with the network back it lets the game go on.
    c->Retry();
    RealSeconds(0.3f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    network.online = true;
    // As long as the interval between checks, so a periodic check that closed the panel by itself
    // would be noticed here.
    RealSeconds(10);
    EXPECT_TRUE(panel->activeSelf()) << "only a retry brings the game back";
    c->Retry();
    RealSeconds(0.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 2) << "at the speed it had";
    EXPECT_TRUE(c->IsNetConnected());
    // Then a check every 10 s.
    network.online = false;
    RealSeconds(10.2f);
    EXPECT_TRUE(panel->activeSelf());
}

// 30 s would cover the first check at 5 s and the later ones every 10 s. A hidden panel and an
// unchanged time scale therefore mean that none of them acted.
TEST_F(PanelsTest, TheOfflineVariantNeverChecks)
{
    NoNetABTest::NoNetPlayID = 1;
    network.online = false;
    Watchdog();
    RealSeconds(30);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PanelsTest, TheSettingsFileIsTheGamesOwnConnectivity)
{
    // Takes out the switchable network from SetUp, which would otherwise answer instead of the
    // file. The file is written only after the first question, so the second answer also shows
    // that the first was not kept.
    Connectivity::Install(nullptr);
    EXPECT_TRUE(Connectivity::Reachable()) << "online without a file";
    WriteSettings(R"({"online": false})");
    EXPECT_FALSE(Connectivity::Reachable()) << "looked at again at each question";
}

// Variant 0 stands for a threshold of 10 s and variant 1 for 15 s. The first launch only saves the
// served 1; the second starts from that saved value and still holds it at its end, although 0 is
// served by then.
TEST_F(PanelsTest, TheTimerVariantReceivedInALaunchSetsTheIdleThresholdFromTheNext)
{
    WriteSettings(R"({"TimerAd": "1"})");
    GameObject* g = GameObject::Create("Services");
    g->AddComponent<ABTestController>();
    AdOnNoTouch* idle = g->AddComponent<AdOnNoTouch>();
    World::Tick(Time::kFixedDeltaTime);
    EXPECT_FLOAT_EQ(idle->idleTimeThreshold, 10) << "variant 0 until one is received";
    ASSERT_EQ(RemoteSettings::Fetch(), RemoteSettings::FetchStatus::Success);
    RemoteSettings::Activate();
    EXPECT_EQ(PlayerPrefs::GetInt("TimerAd"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(ABTestController::kReceivedKey), 1);
    EXPECT_FLOAT_EQ(idle->idleTimeThreshold, 10) << "this launch keeps its threshold";
    Relaunch();
    WriteSettings(R"({"TimerAd": "0"})"); // a later change is not taken: the variant is fixed
    GameObject* h = GameObject::Create("Services");
    h->AddComponent<ABTestController>();
    AdOnNoTouch* next = h->AddComponent<AdOnNoTouch>();
    World::Tick(Time::kFixedDeltaTime);
    ASSERT_EQ(RemoteSettings::Fetch(), RemoteSettings::FetchStatus::Success);
    RemoteSettings::Activate();
    // 15 can only come from the 1 saved in the launch before, as the 0 fetched in this one would
    // give 10.
    EXPECT_FLOAT_EQ(next->idleTimeThreshold, 15);
    EXPECT_EQ(PlayerPrefs::GetInt("TimerAd"), 1);
}

TEST_F(PanelsTest, AnOfflineVariantOtherThanZeroOrOneIsIgnored)
{
    // The inner quotes belong to the JSON, so each value is served as a string. "2" and "yes"
    // leave the id at 0 and "1" sets it to 1, yet all three are marked as received.
    for (const char* served : {"\"2\"", "\"yes\"", "\"1\""})
    {
        Relaunch();
        // Makes each value the first one received. Otherwise the mark left by "2" would still be
        // there when "1" is served.
        PlayerPrefs::DeleteAll();
        NoNetABTest::NoNetPlayID = 0;
        WriteSettings(std::string("{\"NoNetPlay\": ") + served + "}");
        GameObject::Create("Services")->AddComponent<NoNetABTest>();
        ASSERT_EQ(RemoteSettings::Fetch(), RemoteSettings::FetchStatus::Success);
        RemoteSettings::Activate();
        EXPECT_EQ(NoNetABTest::NoNetPlayID, std::string(served) == "\"1\"" ? 1 : 0) << served;
        EXPECT_EQ(PlayerPrefs::GetInt("ABTestNoNetPlayIdRecieved"), 1) << served;
    }
}

TEST_F(PanelsTest, TheRatingPanelShowsOnItsLevelsUntilRatedAndOpensOnlyAnHttpsStore)
{
    Consent();
    GameObject::Create("Services")->AddComponent<AnalyticsCall>();
    World::Tick(Time::kFixedDeltaTime);
    World::Tick(Time::kFixedDeltaTime);
    // Builds one result screen and returns its panel, whose active state tells the caller's
    // choice, and its handler. The caller stays inactive until its panel, its level list and the
    // stars are in place, because switching it on is what makes it choose.
    auto screen = [&](int levelId) {
        StaticVariables::LevelId = levelId;
        GameObject* caller = GameObject::Create("RateUs");
        caller->SetActive(false);
        GameObject* rate = GameObject::Create("Panel");
        rate->SetActive(false);
        rate->transform()->SetParent(caller->transform());
        RateUsCaller* c = caller->AddComponent<RateUsCaller>();
        c->RateUsPanel = rate;
        c->ActivateIfLevelId = {1, 3};
        RateUsHandler* h = rate->AddComponent<RateUsHandler>();
        h->RatePannel = GameObject::Create("Stars");
        h->ReviewObject = GameObject::Create("Review");
        for (int i = 0; i < 5; ++i)
            h->AllStars.push_back(GameObject::Create("Star"));
        caller->SetActive(true);
        return std::make_pair(rate, h);
    };
    EXPECT_FALSE(screen(2).first->activeSelf()) << "not a listed level";
    auto [rate, h] = screen(1);
    ASSERT_TRUE(rate->activeSelf());
    // The fill is a share of the five stars: 0.2 gives a rating of 1, and 0.8 further down gives
    // 4.
    h->FillImage(0.2f);
    RealSeconds(0.3f);
    EXPECT_EQ(h->rateValue, 1);
    EXPECT_FALSE(h->ReviewObject->activeSelf()) << "one star: no store review";
    EXPECT_TRUE(sink.Has(AnalyticsService::Events, "RateUs_Stars_1"));
    EXPECT_FALSE(sink.Has(AnalyticsService::Events, "RateUs_Panel_Opened"));
    EXPECT_EQ(PlayerPrefs::GetInt(RateUsCaller::kShownKey), 1);
    EXPECT_FALSE(screen(3).first->activeSelf()) << "rated once: never again";

    // Makes the player unrated again. Level 3 is a listed level, so the key alone kept its panel
    // hidden just above.
    PlayerPrefs::DeleteKey(RateUsCaller::kShownKey);
    auto [again, h4] = screen(3);
    h4->FillImage(0.8f);
    RealSeconds(0.3f);
    EXPECT_EQ(h4->rateValue, 4);
    EXPECT_TRUE(h4->ReviewObject->activeSelf());
    EXPECT_TRUE(sink.Has(AnalyticsService::Events, "RateUs_Panel_Opened"));
    EXPECT_TRUE(sink.Has(AnalyticsService::Events, "RateUs_Stars_4"));
    h4->OpenStorePage();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], RemoteSettings::GetString("storeUrl"));
    EXPECT_FALSE(again->activeSelf());
}

// A refusal has to show twice: in a status that is not OK and in an opener that was never called.
TEST_F(PanelsTest, OnlyAPlainHttpsAddressIsEverOpened)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    // What the refused addresses have in common is a broken form: a scheme other than https, no
    // host right after the slashes, a space or line break inside, a scheme in capitals, or a
    // character before it.
    const Case cases[] = {
        {"https://store.skyward.example/apps/skyward", true},
        {"https://example.org/a?b=c&d=e", true},
        {"http://store.skyward.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://x.example/ --new-window", false},
        {"https://x.example/\n; rm -rf ~", false},
        {"HTTPS://x.example/", false},
        {"-https://x.example/", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        // Emptied for each case, so the expected count is 1 or 0 and not a running total.
        opener.opened.clear();
        Status s = ExternalLinks::OpenHttps(c.url);
        EXPECT_EQ(s.IsOk(), c.opens) << c.url;
        EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    // A store address from the settings that is not https:// is refused too.
    WriteSettings(R"({"storeUrl": "http://cheap.example/"})");
    ASSERT_EQ(RemoteSettings::Fetch(), RemoteSettings::FetchStatus::Success);
    // Brings the written storeUrl into use, so that OpenStorePage below meets the http address and
    // not the one it had before.
    RemoteSettings::Activate();
    opener.opened.clear();
    RateUsHandler* h = GameObject::Create("Rate")->AddComponent<RateUsHandler>();
    h->OpenStorePage();
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(PanelsTest, AnIdlePlayerGetsOneCountdownAndOneRequestUntilTheNextTouch)
{
    Consent();
    GameObject* g = GameObject::Create("Services");
    g->AddComponent<AnalyticsCall>();
    GameObject* countdown = GameObject::Create("Countdown");
    countdown->SetActive(false);
    AdOnNoTouch* idle = g->AddComponent<AdOnNoTouch>();
    idle->showingAdPanel = countdown;
    idle->idleTimeThreshold = 10;
    World::Tick(Time::kFixedDeltaTime);
    // Just past the threshold of 10 s. The countdown then has 6 s to run out and make its request.
    Seconds(10.2f);
    EXPECT_TRUE(countdown->activeSelf());
    Seconds(6);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_EQ(Ads::InterstitialRequests(), std::vector<std::string>{"AdOnNoTouch"});
    EXPECT_TRUE(sink.Has(AnalyticsService::Events, "AdOnNoTouch_Interstitial_Show"));
    // Room for three more full rounds of at most 16.2 s each, idle wait and countdown together. A
    // count that stays at 1 shows that the timer waits for a touch.
    Seconds(60);
    EXPECT_EQ(Ads::InterstitialRequests().size(), 1u) << "one, not one every few seconds";
    // A key held down is a player there.
    idle->ResetTouchTimer();
    // Sent once and then held, with no further event. After the reset above, 12 s without a player
    // would pass the threshold of 10 and show the countdown.
    InputFeed::KeyDown(Key::Space);
    Seconds(12);
    EXPECT_FALSE(countdown->activeSelf());
    InputFeed::KeyUp(Key::Space);
    // A cut scene resets the countdown instead of running it.
    idle->ResetTouchTimer();
    StaticVariables::CutSceneActive = true;
    Seconds(12);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_EQ(Ads::InterstitialRequests().size(), 1u);
}
} // namespace sky::test

namespace sky::test
{
TEST_F(PanelsTest, TheFakeLoadingBarCountsItsPercentAndGoes)
{
    GameObject* cover = GameObject::Create("Cover");
    cover->SetActive(false);
    GameObject* label = GameObject::Create("Percent");
    label->transform()->SetParent(cover->transform());
    LoadingProgress* p = cover->AddComponent<LoadingProgress>();
    p->ShowLoadingAmount = label->AddComponent<Text>();
    // The percent gained per second: 65 after 1 s, 97.5 after 1.5 s with the cover still up, and
    // 104 after 1.6 s, which is past 100 and hides it.
    p->multiplaxer = 65;
    cover->SetActive(true);
    Seconds(1);
    EXPECT_EQ(p->ShowLoadingAmount->text(), "65%");
    Seconds(0.5f);
    EXPECT_TRUE(cover->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(cover->activeSelf()) << "past 100 after about 1.54 s";
}

TEST_F(PanelsTest, ThePlacementsAskAsTheirScreensSay)
{
    struct Case
    {
        const char* what;
        std::function<void()> before;
        bool asks;
    };
    // Each case after the first changes a single thing from the plain menu, so a missing request
    // can be put down to that alone.
    const Case cases[] = {
        {"a plain menu", [] {}, true},
        {"reached by next from a result", [] { StaticVariables::cameFromGamePlay = true; }, false},
        {"after a restart", [] { StaticVariables::RestartedFromGamePlay = true; }, false},
        {"with a reward video on its way", [] { StaticVariables::RewardedAdInProcess = true; }, false},
        {"straight from the splash", [] { PlayerPrefs::SetInt(StaticVariables::ComeFromSplash, 1); }, false},
        {"in a tutorial", [] { PlayerPrefs::SetInt(StaticVariables::NoAdsTutorial, 1); }, false},
    };
    for (const Case& c : cases)
    {
        // The cases set both statics and saved keys, so both are put back. The requests of the
        // case before must be gone too, since the count is compared with 1 or 0.
        ResetProcess();
        PlayerPrefs::DeleteAll();
        c.before();
        GameObject* panel = GameObject::Create("Panel");
        // Hidden while the component is added, so that the request comes from switching the panel
        // on, as when a screen opens.
        panel->SetActive(false);
        panel->AddComponent<Adscaller_QKConditional>();
        panel->SetActive(true);
        EXPECT_EQ(Ads::InterstitialRequests().size(), c.asks ? 1u : 0u) << c.what;
    }
    // The unconditional one asks whatever the flow, outside tutorials.
    ResetProcess();
    PlayerPrefs::DeleteAll();
    StaticVariables::cameFromGamePlay = true;
    GameObject* plain = GameObject::Create("Plain");
    plain->SetActive(false);
    plain->AddComponent<Adscaller_QK>();
    plain->SetActive(true);
    EXPECT_EQ(Ads::InterstitialRequests(), std::vector<std::string>{"Plain"});
    // The fallback of -1 tells a written 0 from a key that is absent, which it was after
    // DeleteAll.
    EXPECT_EQ(PlayerPrefs::GetInt(StaticVariables::NoAdsTutorial, -1), 0) << "written when absent";
}

TEST_F(PanelsTest, AnMRECHiderSwitchedOnAndOffAtOnceLeavesTheMRECShown)
{
    FakeAdNetwork* mediation = nullptr;
    // Keeps a raw pointer to the mediation network, which the manager goes on to own. The factory
    // has to be in place before the manager is added, as the manager makes its networks through
    // it.
    AdsManager::NetworkFactory = [&mediation](const std::string& label) {
        auto n = std::make_unique<FakeAdNetwork>(label);
        if (label == AdsManager::kMediationLabel)
            mediation = n.get();
        return n;
    };
    PlayerPrefs::SetInt(AdsManager::kPolicyShownKey, 1);
    AdsManager* m = GameObject::Create("Services")->AddComponent<AdsManager>();
    World::Tick(Time::kFixedDeltaTime);
    m->ShowMRecAdBanner();
    GameObject* hider = GameObject::Create("Hider");
    hider->SetActive(false);
    hider->AddComponent<RectBannerHider>();
    // Hides the MREC at once and leaves a second hide pending. Switching the hider off must both
    // show the MREC again and drop that second hide.
    hider->SetActive(true);
    EXPECT_FALSE(mediation->views[AdFormat::MREC]);
    hider->SetActive(false);
    // Time enough for the second hide to land if it had outlived the switch-off.
    Seconds(0.3f);
    EXPECT_TRUE(mediation->views[AdFormat::MREC]) << "the pending second hide went with it";
    EXPECT_TRUE(AdsManager::isRectBannerAdPresent);
}
} // namespace sky::test
