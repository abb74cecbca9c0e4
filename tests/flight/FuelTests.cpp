// The fuel: when it burns, the gauge, the one-time warning, the empty tank and the refill.
#include <unistd.h>

#include <filesystem>

#include "ads/AdPlacements.h"
#include "ads/RewardedAdsController.h"
#include "analytics/Analytics.h"
#include "analytics/AnalyticsCall.h"
#include "boosters/BoostersController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/FlightTestSupport.h"
#include "flight/FuelController.h"
#include "flight/FuelTriggerControl.h"
#include "support/LogCapture.h"

namespace sky::test
{
namespace
{
// Fixture that puts a FuelController beside a bare aircraft, with plain objects as its panels and
// a gauge and label to read back. Tests write a fuel level and a throttle demand straight to these
// objects, run fixed steps, then check the level, the hold on the aircraft and which panels are
// active. SetUp uses round values, a tank of 100 units burning 10 a second, a warning at 25 and a
// 2 s fill, so units read as percentages and a burn time is the level divided by 10.
class Fuel : public FlightTest
{
public:
    AeroplaneController* ac = nullptr;
    FuelController* fuel = nullptr;
    GameObject* warning = nullptr;
    GameObject* ask = nullptr;
    GameObject* filling = nullptr;
    GameObject* canvas = nullptr;
    GameObject* fuelScreen = nullptr;
    Image* gauge = nullptr;
    Text* label = nullptr;
    int completions = 0;

    void SetUp() override
    {
        FlightTest::SetUp();
        ac = MakeAircraft();
        GameObject* root = GameObject::Create("GameController");
        GameController* gc = root->AddComponent<GameController>();
        gc->aeroplaneController = ac;
        GameController::Instance = gc;
        GameObject* g = GameObject::Create("Fuel");
        // Kept inactive until every field below is set, so that the controller comes alive with
        // its numbers, panels and listener in place.
        g->SetActive(false);
        warning = GameObject::Create("LowFuel");
        warning->SetActive(false);
        ask = GameObject::Create("Ask");
        ask->SetActive(false);
        filling = GameObject::Create("Filling");
        canvas = GameObject::Create("GamePlayCanvas");
        fuelScreen = GameObject::Create("FuelScreen");
        fuelScreen->SetActive(false);
        gauge = GameObject::Create("Gauge")->AddComponent<Image>();
        label = GameObject::Create("Label")->AddComponent<Text>();
        fuel = g->AddComponent<FuelController>();
        fuel->totalFuelCapacity = 100;
        fuel->fuelComsumptionRate = 10;
        fuel->fuelwarningValue = 25;
        fuel->fuelFilltime = 2;
        fuel->FuelFillcolor_Normal = Color(0, 1, 0, 1);
        fuel->FuelFillcolor_Below50 = Color(1, 1, 0, 1);
        fuel->FuelFillcolor_Below25 = Color(1, 0, 0, 1);
        fuel->LowFuelWarningPanel = warning;
        fuel->FuelFillingAskPanels = {Ref<GameObject>(ask)};
        fuel->FuelFillingPanels = {Ref<GameObject>(filling)};
        fuel->GamePlayCanvas = canvas;
        fuel->FuelFillPanels = {Ref<GameObject>(fuelScreen)};
        fuel->FuelImg = gauge;
        fuel->FuelValueTxt = label;
        fuel->OnFuelFillingComplete.AddListener([this] { ++completions; });
        g->SetActive(true);
        Steps(1);
        ac->SetHasTakenFlight(true);
    }
    void TearDown() override
    {
        // ResetProcessState names neither of these process-wide values, so they are put back here.
        // A booster flag left set would stop the burn in later tests.
        GameController::Instance.Reset();
        BoostersController::isBoosterActive = false;
        FlightTest::TearDown();
    }
    // Fuel burned in one second with the throttle demand and throttle given.
    float BurnedInASecond(float demand, float throttle)
    {
        // Starts from a full tank, so the drop is 100 minus what is left. The aircraft has no
        // pilot input component, so demand and throttle are written to it directly.
        fuel->SetFuelValueTo(100);
        ac->ThrottleInput = demand;
        ac->Throttle = throttle;
        Seconds(1);
        return 100 - fuel->currentFuelValue;
    }
};
} // namespace

// Fuel burns for a positive demand, however small (1e-6 counts), or with no demand left once the
// throttle stands at 1.0. A throttle resting at 0.4 burns nothing. Not having flown, being
// immobilised, a running booster and the stop flag each block a burn that the row's demand would
// otherwise cause.
TEST_F(Fuel, BurnsOnlyWhileTheThrottleOpensInFlight)
{
    struct Row
    {
        const char* what;
        bool flying;
        float demand;
        float throttle;
        bool immobilised;
        bool booster;
        bool stopped;
        bool burns;
    };
    // clang-format off
    const Row rows[] = {
        {"opening the throttle in flight",          true,  0.4f,  0.5f, false, false, false, true},
        {"held just below the slider's target",     true,  1e-6f, 0.7f, false, false, false, true},
        {"held wide open",                          true,  0.0f,  1.0f, false, false, false, true},
        {"closing the throttle",                    true, -0.3f,  0.6f, false, false, false, false},
        {"settled after closing (no demand)",       true,  0.0f,  0.4f, false, false, false, false},
        {"on the runway before the first take-off", false, 0.8f,  0.2f, false, false, false, false},
        {"held (immobilised)",                      true,  0.4f,  0.5f, true,  false, false, false},
        {"while a booster runs",                    true,  0.4f,  0.5f, false, true,  false, false},
        {"after the mission ended",                 true,  0.4f,  0.5f, false, false, true,  false},
    };
    // clang-format on
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        ac->SetHasTakenFlight(r.flying);
        ac->m_Immobilized = r.immobilised;
        BoostersController::isBoosterActive = r.booster;
        StaticVariables::StopFuelConsumption = r.stopped;
        float burned = BurnedInASecond(r.demand, r.throttle);
        // One second is 50 steps of 0.2 units, 10 in all, and the 0.3 margin absorbs one step more
        // or less. A row that must not burn has to leave the level at exactly 100.
        if (r.burns)
            EXPECT_NEAR(burned, 10, 0.3f);
        else
            EXPECT_EQ(burned, 0);
    }
}

// The text rounds up to a whole percent, so 60.5 reads 61% and a last 0.2 still reads 1%, not an
// empty tank. Colours go by the unrounded value: 25.01 keeps the middle colour, while 25 takes the
// lowest. The middle band takes in 60 itself, but 60.5 is still normal.
TEST_F(Fuel, GaugeTextAndColourBands)
{
    struct Row
    {
        float fuel;
        const char* text;
        Color color;
    };
    const Row rows[] = {{100, "100%", fuel->FuelFillcolor_Normal},    {60.5f, "61%", fuel->FuelFillcolor_Normal},
                        {60, "60%", fuel->FuelFillcolor_Below50},     {37.2f, "38%", fuel->FuelFillcolor_Below50},
                        {25.01f, "26%", fuel->FuelFillcolor_Below50}, {25, "25%", fuel->FuelFillcolor_Below25},
                        {0.2f, "1%", fuel->FuelFillcolor_Below25}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.fuel);
        fuel->SetFuelValueTo(r.fuel);
        EXPECT_EQ(label->text(), r.text);
        EXPECT_EQ(gauge->color(), r.color);
        EXPECT_FLOAT_EQ(gauge->fillAmount(), r.fuel / 100);
    }
}

TEST_F(Fuel, NeverBelowEmptyAndTheEmptyTankHoldsTheAircraftBehindTheOffer)
{
    fuel->SetFuelValueTo(3);
    ac->ThrottleInput = 0.5f;
    // 3 units last 0.3 s at 10 a second; the remaining 1.2 s let the offer come up.
    Seconds(1.5f);
    EXPECT_EQ(fuel->currentFuelValue, 0);
    EXPECT_TRUE(fuel->isEmpty);
    EXPECT_EQ(label->text(), "0 %");
    EXPECT_TRUE(ac->m_Immobilized);
    EXPECT_TRUE(fuel->OutOfFuelPanelShown());
    EXPECT_TRUE(ask->activeSelf());
    EXPECT_FALSE(filling->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(fuelScreen->activeSelf());
    Seconds(5);
    EXPECT_EQ(fuel->currentFuelValue, 0);
    EXPECT_TRUE(ac->m_Immobilized) << "without a refill the aircraft stays held";
}

// The out-of-fuel panel is reported to the event and the game analytics, once per empty tank.
TEST_F(Fuel, TheEmptyTankIsReportedWhenItsPanelShows)
{
    // Notes the service with one string per record: the parameter's value for a "design" event,
    // otherwise the event's name. An event with two string parameters would be noted twice, and
    // one whose parameters are all of other types not at all.
    struct Recorder : AnalyticsSink
    {
        std::vector<std::pair<AnalyticsService, std::string>> seen;
        void Write(const AnalyticsEvent& e) override
        {
            for (const AnalyticsParam& p : e.params)
                if (auto* s = std::get_if<std::string>(&p.value))
                    seen.emplace_back(e.service, e.name == "design" ? *s : e.name);
            if (e.params.empty())
                seen.emplace_back(e.service, e.name);
        }
    } recorder;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skyward-fuel-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open(dir.string()); // where the consent is kept
    // The sink is a pointer to a local, which is why Analytics is reset below while the recorder
    // still exists.
    Analytics::SetSink(&recorder);
    Analytics::SetConsent(true);
    GameObject::Create("Services")->AddComponent<AnalyticsCall>();
    Seconds(0.1f); // the reporter's start-up
    fuel->SetFuelValueTo(3);
    ac->ThrottleInput = 0.5f;
    // The tank is dry after 0.3 s. The other 2.7 s would bring out a second report, since the
    // whole list is compared, order included.
    Seconds(3);
    const std::vector<std::pair<AnalyticsService, std::string>> expected = {
        {AnalyticsService::Events, "Fuel_Empty_Panel_Shown"},
        {AnalyticsService::GameAnalytics, "Fuel_Empty_Panel_Shown"}};
    EXPECT_EQ(recorder.seen, expected);
    Analytics::Reset();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

TEST_F(Fuel, TheRefillFillsTheTankOverTheFillTimeAndFlightResumes)
{
    LogCapture log(true);
    fuel->SetFuelValueTo(0.5f);
    ac->ThrottleInput = 0.5f;
    Seconds(1);
    ASSERT_TRUE(fuel->isEmpty);
    RewardedAdsController::ClearRequests();
    fuel->WatchVidPressed();
    ASSERT_EQ(RewardedAdsController::Requests().size(), 1u);
    EXPECT_EQ(RewardedAdsController::Requests()[0], RewardAdType::FillFuel);
    Seconds(1);
    EXPECT_TRUE(ask->activeSelf()) << "nothing is refilled before the video is watched";
    EXPECT_EQ(fuel->currentFuelValue, 0);
    // The ad manager's report that the video was watched; the reward is granted 0.1 s later.
    Data_QK::RewardedAdWatched();
    Seconds(0.1f);
    EXPECT_TRUE(log.Contains("rewards: granted FillFuel"));
    EXPECT_FALSE(ask->activeSelf());
    EXPECT_TRUE(filling->activeSelf());
    // 0.25 s to the refill, 1 s before it starts, then fuelFilltime (2 s) to full.
    Seconds(0.25f + 1.0f + 1.0f);
    // Halfway through the 2 s fill the level is near 50. It rises by 1 unit a step, so the margin
    // of 3 allows three steps of timing difference.
    EXPECT_TRUE(fuel->isFilling);
    EXPECT_NEAR(fuel->currentFuelValue, 50, 3);
    Seconds(1.1f);
    EXPECT_FALSE(fuel->isFilling);
    // The throttle demand is still set, but a held aircraft burns nothing, so the full level can
    // be compared before flight resumes.
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 100);
    EXPECT_TRUE(ac->m_Immobilized) << "flight resumes 1.5 s after the tank is full";
    EXPECT_EQ(completions, 0);
    Seconds(1.5f + 0.3f);
    EXPECT_FALSE(ac->m_Immobilized);
    EXPECT_FALSE(fuel->isEmpty);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(fuelScreen->activeSelf());
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_EQ(completions, 1);
}

TEST_F(Fuel, ARefillRewardWithNoEmptyTankIsDropped)
{
    LogCapture log(true);
    const RewardOwner* owner = RewardedAdsController::OwnerOf(RewardAdType::FillFuel);
    ASSERT_NE(owner, nullptr);
    fuel->SetFuelValueTo(40);
    owner->grant(RewardClaim{RewardAdType::FillFuel, "", 0, false});
    // An accepted refill starts filling after 1.25 s, so three seconds are enough to show one
    // under way.
    Seconds(3);
    EXPECT_FALSE(fuel->isFilling);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 40);
    EXPECT_TRUE(log.Contains("no empty tank"));
}

TEST_F(Fuel, TheWarningShowsOncePerFlightEvenAfterARefill)
{
    fuel->SetFuelValueTo(26);
    ac->ThrottleInput = 0.5f;
    // Burns about 0.5 units, from 26 to about 25.5, still above the warning value of 25. The next
    // 0.2 s burn 2 more and cross it.
    Seconds(0.05f);
    EXPECT_FALSE(warning->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_TRUE(fuel->once_warning);
    // A refuel station fills the tank in flight and the warning goes; burning down again
    // does not bring it back.
    ac->ThrottleInput = 0;
    // With no demand nothing burns during the refill, so the level can be compared with 100
    // although the aircraft is not held.
    fuel->Trigger_FuelFilling();
    Seconds(1 + 2 + 1.5f + 0.1f);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 100);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FALSE(ac->m_Immobilized) << "a station refill holds nothing";
    ac->ThrottleInput = 0.5f;
    // 20 is well below the warning value of 25, so the panel would show here if the warning could
    // come twice in a flight.
    fuel->SetFuelValueTo(20);
    Seconds(0.2f);
    EXPECT_FALSE(warning->activeSelf());
}

TEST_F(Fuel, DecliningTheOfferLeavesTheAircraftHeld)
{
    fuel->SetFuelValueTo(0.1f);
    ac->ThrottleInput = 0.5f;
    Seconds(0.5f);
    ASSERT_TRUE(fuel->isEmpty);
    Ads::ClearInterstitialRequests();
    fuel->NoThanksPressed();
    EXPECT_EQ(Ads::InterstitialRequests(), std::vector<std::string>{"FuelDeclined"});
    Seconds(3);
    EXPECT_TRUE(ac->m_Immobilized);
    EXPECT_FALSE(fuel->isFilling);
}

TEST_F(Fuel, ARefuelStationSpendsItselfOnThePlayerAndCanBeReEnabled)
{
    GameObject* station = GameObject::Create("Station");
    BoxCollider* box = station->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    GameObject* mesh = GameObject::Create("Mesh");
    GameObject* spent = GameObject::Create("Spent");
    spent->SetActive(false);
    FuelTriggerControl* trigger = station->AddComponent<FuelTriggerControl>();
    trigger->TriggerMesh = mesh;
    trigger->ReActivator = spent;
    // With Delay on, the station is spent on contact, but OnTriggerWithPlayer waits for
    // Delay_time, here 0.5 s.
    trigger->Delay = true;
    trigger->Delay_time = 0.5f;
    int fired = 0;
    trigger->OnTriggerWithPlayer.AddListener([&] { ++fired; });

    // OnTriggerEnter is called directly, with no physics contact. A collider whose object lacks
    // the Player tag must leave the station usable.
    GameObject* stranger = GameObject::Create("Stranger");
    trigger->OnTriggerEnter(stranger->AddComponent<BoxCollider>());
    EXPECT_TRUE(box->enabled());
    ac->gameObject()->SetTag("Player");
    trigger->OnTriggerEnter(ac->GetComponent<BoxCollider>());
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(mesh->activeSelf());
    EXPECT_EQ(fired, 0);
    Seconds(0.6f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(spent->activeSelf());
    trigger->ReEnableTrigger();
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(mesh->activeSelf());
    EXPECT_FALSE(spent->activeSelf());
}
} // namespace sky::test
