// The booster row: stored counts, spending and rewards, the running booster's real-time
// duration and panel, the shield's saved crash and the reset of everything.
#include "ads/RewardedAdsController.h"
#include "boosters/BoostersController.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/BarrelRoll.h"
#include "flight/FlightTestSupport.h"
#include "flight/GameSpeedScaler.h"
#include "flight/KnifeEdgeFlight.h"
#include "flight/LoopTheLoop.h"
#include "flight/PugachevsCobra.h"
#include "support/LogCapture.h"

namespace sky::test
{
namespace
{
// Each test calls Build to put a row of seven boosters and one aircraft into the world, presses
// boosters through bc, advances real time with Frames and then checks the saved counts, the
// visible buttons and the running booster. The saved counts, GameController::Instance and
// isBoosterActive are process-wide, so SetUp and TearDown must clear them between tests.
class Boosters : public FlightTest
{
public:
    AeroplaneController* ac = nullptr;
    BoostersController* bc = nullptr;
    GameObject* pauseBtn = nullptr;
    GameObject* shield = nullptr;

    void SetUp() override
    {
        FlightTest::SetUp();
        // The store lives in memory, so no test reads or leaves saved counts on disk. It is
        // emptied as well, which makes Build see a new player.
        ASSERT_TRUE(PlayerPrefs::OpenInMemory().problem.empty());
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override
    {
        // Some tests end while a booster still runs, the reset test for one, so the static flag
        // has to be cleared here or the next test would start with it set.
        GameController::Instance.Reset();
        BoostersController::isBoosterActive = false;
        PlayerPrefs::Close();
        FlightTest::TearDown();
    }

    // One booster's buttons, counter, bar and sound, under the row.
    Booster* MakeBooster(GameObject* row, const std::string& name, float duration, int initial, int reward)
    {
        GameObject* g = GameObject::Create(name);
        // The parent is set before any component is added. Build keeps the row inactive at this
        // point, so the booster's parts come to life only when the whole row is switched on with
        // its fields filled.
        g->transform()->SetParent(row->transform());
        Booster* b = g->AddComponent<Booster>();
        auto child = [&](const char* n) {
            GameObject* c = GameObject::Create(name + n);
            c->transform()->SetParent(g->transform());
            return c;
        };
        b->Booster_Btn = child("Btn");
        b->Booster_Ad_Btn = child("Ad");
        b->Booster_ActiveObj = child("Active");
        b->Booster_ActiveObj->SetActive(false);
        b->AvailableCounterTxt = child("Count")->AddComponent<Text>();
        b->Booster_FillLerp = child("Bar")->AddComponent<Image>();
        AudioSource* s = g->AddComponent<AudioSource>();
        // Without this the sound could start when the row is activated, before anything is
        // pressed.
        s->playOnAwake = false;
        b->BoosterSFX = s;
        b->Booster_Duration = duration;
        // The key under which the count is saved, such as Boo_Shield. The test of bad saved counts
        // spells that key out, so the prefix and the names given in Build must stay in step with
        // it.
        b->PrefString = "Boo_" + name;
        b->initialBoosterCount = initial;
        b->RewardBoosterCount = reward;
        return b;
    }

    // The row of seven (speed 4 s, smoke 5 s, shield 6 s, the manoeuvres 3 s), an aircraft in
    // flight with the effects the hooks switch (and its manoeuvres, unless it is a
    // helicopter), and the game-speed buttons.
    void Build(bool manoeuvres = true)
    {
        ac = MakeAircraft();
        if (manoeuvres)
        {
            // The three turning manoeuvres sit on a child model, while the loop sits on the
            // aircraft's own object. With manoeuvres false all four references stay unset, which
            // is how the row recognises a helicopter.
            GameObject* model = GameObject::Create("Model");
            model->transform()->SetParent(ac->transform(), false);
            ac->m_BarrelRoll = model->AddComponent<BarrelRoll>();
            ac->m_KnifeEdgeFlight = model->AddComponent<KnifeEdgeFlight>();
            ac->m_PugachevsCobra = model->AddComponent<PugachevsCobra>();
            ac->m_LoopTheLoop = ac->gameObject()->AddComponent<LoopTheLoop>();
        }
        shield = GameObject::Create("ShieldBubble");
        shield->SetActive(false);
        ac->m_ShieldObj = shield;
        ac->SetHasTakenFlight(true);
        GameObject* root = GameObject::Create("GameController");
        GameController* gc = root->AddComponent<GameController>();
        gc->aeroplaneController = ac;
        // The controller made below is given only the pause button and the boosters, so the
        // aircraft is published through the static Instance before the row becomes active.
        GameController::Instance = gc;
        GameSpeedScaler* speed = GameObject::Create("Speed")->AddComponent<GameSpeedScaler>();
        // The third step must exist with a scale of 3, because the speed booster is expected to
        // run the game at that step.
        for (float x : {1.0f, 2.0f, 3.0f})
        {
            SpeedXButton b;
            b.XScale = x;
            b.EnginePowerFactor = x;
            speed->SpeedXBtns.push_back(b);
        }
        speed->SetReferences(ac, nullptr, nullptr, ac->m_MaxEnginePower);

        GameObject* row = GameObject::Create("BoosterRow");
        // Inactive until every reference is set; activating it at the end and running one step
        // lets the controller lay out its buttons from complete data.
        row->SetActive(false);
        pauseBtn = GameObject::Create("Pause");
        // As content makes it: the fields first, then the controller's creation.
        auto made = std::make_unique<BoostersController>();
        made->pauseBtn = pauseBtn;
        made->Speed = MakeBooster(row, "SpeedBooster", 4, 2, 3);
        made->WingSmoke = MakeBooster(row, "WingSmoke", 5, 1, 3);
        made->Shield = MakeBooster(row, "Shield", 6, 1, 3);
        made->BarrelRoll = MakeBooster(row, "BarrelRoll", 3, 1, 3);
        made->KnifeEdgeFlight = MakeBooster(row, "KnifeEdge", 3, 1, 3);
        made->PugachevsCobra = MakeBooster(row, "PugachevsCobra", 3, 1, 3);
        // The only booster that starts at zero, so a fresh row already holds one that offers the
        // video.
        made->LoopTheLoop = MakeBooster(row, "LoopTheLoop", 3, 0, 3);
        // Taken before the move: afterwards made is empty and the row owns the controller, so bc
        // is valid only as long as the row lives.
        bc = made.get();
        row->AddComponent(std::move(made));
        row->SetActive(true);
        Steps(1);
    }
    // The default of -99 is no possible count, so a key that was never written fails a comparison
    // with 0 instead of passing as an empty stock.
    static int Saved(Booster* b) { return PlayerPrefs::GetInt(b->PrefString, -99); }
    // An unset reference counts as hidden. Only the object's own switch is read, so a parent that
    // is inactive does not change the answer.
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
    // Rounds to the nearest whole frame, so 1.1 s gives 55 frames. The value returned is the time
    // asked for, not the rounded one.
    static float Frames(float realSeconds)
    {
        // Frames of 1/50 s of real time, whatever the time scale.
        int n = static_cast<int>(realSeconds * 50 + 0.5f);
        for (int i = 0; i < n; ++i)
            World::Tick(0.02f);
        return realSeconds;
    }
};
} // namespace

TEST_F(Boosters, ANewPlayerGetsTheStartingCountsAndCountZeroOffersTheVideo)
{
    Build();
    EXPECT_EQ(Saved(bc->Speed.Get()), 2);
    // The starting count is written even when it is 0; a missing key would read as -99 here.
    EXPECT_EQ(Saved(bc->LoopTheLoop.Get()), 0);
    EXPECT_EQ(bc->Speed->AvailableCounterTxt->text(), "2");
    EXPECT_TRUE(Shown(bc->Speed->Booster_Btn));
    EXPECT_FALSE(Shown(bc->Speed->Booster_Ad_Btn));
    EXPECT_FALSE(Shown(bc->LoopTheLoop->Booster_Btn));
    EXPECT_TRUE(Shown(bc->LoopTheLoop->Booster_Ad_Btn));
}

TEST_F(Boosters, AnAircraftWithoutManoeuvresShowsOnlyTheThreeEffects)
{
    Build(false);
    for (Booster* b : bc->All())
    {
        bool effect = b == bc->Speed.Get() || b == bc->WingSmoke.Get() || b == bc->Shield.Get();
        SCOPED_TRACE(b->PrefString);
        // Either button counts as shown, because a booster with none left, like the loop, has the
        // video button instead of the normal one.
        EXPECT_EQ(Shown(b->Booster_Btn) || Shown(b->Booster_Ad_Btn), effect);
    }
    // Pressing a manoeuvre the aircraft lacks must neither start it nor use up the one in stock.
    bc->Activate_BarrelRoll();
    EXPECT_FALSE(BoostersController::isBoosterActive);
    EXPECT_EQ(Saved(bc->BarrelRoll.Get()), 1);
}

TEST_F(Boosters, TheRowIsLaidOutAgainForEachAircraftThatArrives)
{
    // In the game the row is there before the aircraft: the helicopter that arrives takes the
    // manoeuvres away, the aeroplane after it brings them back.
    Build();
    // Adds one for each manoeuvre that shows either button. The loop starts at zero and is counted
    // through its video button.
    auto manoeuvresShown = [&] {
        int n = 0;
        for (Booster* b :
             {bc->BarrelRoll.Get(), bc->KnifeEdgeFlight.Get(), bc->PugachevsCobra.Get(), bc->LoopTheLoop.Get()})
            n += Shown(b->Booster_Btn) || Shown(b->Booster_Ad_Btn);
        return n;
    };
    ASSERT_EQ(manoeuvresShown(), 4);
    // The order matters: going from 4 to 0 and back to 4 proves that the layout both hides the
    // manoeuvres and restores them.
    for (auto [path, shown] : {std::pair{"aircraft/S92 Helicopter Ambulance", 0}, std::pair{"aircraft/ZI80", 4}})
    {
        SCOPED_TRACE(path);
        auto prefab = Prefab::Load(path);
        ASSERT_TRUE(prefab.IsOk()) << prefab.Error();
        GameObject* made = Instantiate(**prefab, Vector3(0, 300, 0), Quaternion::Identity());
        Steps(1);
        EXPECT_EQ(manoeuvresShown(), shown);
        // The arrival is removed, and a step run, before the next one comes, so the second
        // aircraft is not judged while the first is still there.
        World::Destroy(made);
        Steps(1);
    }
}

TEST_F(Boosters, ASavedCountThatIsNoCountReadsAsZeroWithALogLine)
{
    struct Row
    {
        const char* what;
        // A plain function, so the value is stored only when the loop calls it, after the prefs
        // have been emptied for that row.
        void (*store)();
        int read;
        bool logged;
    };
    // clang-format off
    const Row rows[] = {
        {"a count of 5",  [] { PlayerPrefs::SetInt("Boo_Shield", 5); },          5, false},
        {"negative",      [] { PlayerPrefs::SetInt("Boo_Shield", -3); },         0, true},
        {"huge",          [] { PlayerPrefs::SetInt("Boo_Shield", 2000000000); }, 0, true},
        {"text",          [] { PlayerPrefs::SetString("Boo_Shield", "lots"); },  0, true},
        {"a float",       [] { PlayerPrefs::SetFloat("Boo_Shield", 2.5f); },     0, true},
    };
    // clang-format on
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // SetUp runs once for the whole test, so each row clears the world and the prefs itself;
        // otherwise the previous row's controller and count would still be there.
        World::Clear();
        Physics::Init();
        PlayerPrefs::DeleteAll();
        // Stored before Build, because the row reads its counts when it is created. The log
        // capture also has to be in place by then to catch the line.
        r.store();
        LogCapture log(true);
        Build();
        // The shield's starting count is 1, so reading 0 shows that a bad value is not treated as
        // a missing one and refilled.
        EXPECT_EQ(BoosterPrefs::GetAvailableCount(bc->Shield.Get()), r.read);
        EXPECT_EQ(bc->Shield->AvailableCounterTxt->text(), std::to_string(r.read));
        EXPECT_EQ(Shown(bc->Shield->Booster_Ad_Btn), r.read == 0);
        EXPECT_EQ(log.Contains("Boo_Shield"), r.logged);
    }
}

TEST_F(Boosters, AUseSpendsOneSavedAtOnceAndRunsForItsDurationInRealTimeAtGameSpeedThree)
{
    Build();
    bc->Activate_SpeedBooster();
    // No frame has run since the press, so the lower count is saved by the press itself and not
    // when the booster ends.
    EXPECT_EQ(Saved(bc->Speed.Get()), 1);
    EXPECT_EQ(bc->Speed->AvailableCounterTxt->text(), "1");
    EXPECT_TRUE(BoostersController::isBoosterActive);
    EXPECT_STREQ(bc->ActiveBoosterName(), "SpeedBooster");
    EXPECT_FLOAT_EQ(Time::timeScale(), 3) << "the speed booster runs at game-speed step 3";
    EXPECT_FALSE(pauseBtn->activeSelf());
    // While one booster runs the whole row loses its buttons, the running one's included; only its
    // active object is shown.
    for (Booster* b : bc->All())
    {
        EXPECT_FALSE(Shown(b->Booster_Btn));
        EXPECT_FALSE(Shown(b->Booster_Ad_Btn));
    }
    EXPECT_TRUE(Shown(bc->Speed->Booster_ActiveObj));
    EXPECT_TRUE(bc->Speed->soundOn);
    // Another press while one runs does nothing.
    bc->Activate_Shield();
    EXPECT_EQ(Saved(bc->Shield.Get()), 1);

    Frames(2);
    // 2 s of the 4 s duration is half the bar. The tolerance of 0.02 allows 0.08 s, or four
    // frames.
    EXPECT_NEAR(bc->Speed->Booster_FillLerp->fillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(BoostersController::isBoosterActive);
    Frames(2.05f);
    EXPECT_FALSE(BoostersController::isBoosterActive) << "4 s of real time, though 12 s of game time passed";
    EXPECT_EQ(bc->ActiveBoosterName(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(pauseBtn->activeSelf());
    EXPECT_TRUE(Shown(bc->Speed->Booster_Btn));
    EXPECT_FALSE(Shown(bc->Speed->Booster_ActiveObj));
    EXPECT_FALSE(bc->Speed->soundOn);
}

TEST_F(Boosters, PausingDoesNotStretchARunningBooster)
{
    Build();
    bc->Activate_WingSmoke();
    // Game time stands still at scale 0 while the ticks still carry real time, so the 5 s smoke
    // must end within the 5.05 s that follow.
    Time::SetTimeScale(0);
    Frames(5.05f);
    EXPECT_FALSE(BoostersController::isBoosterActive);
}

TEST_F(Boosters, TheLastOneLeavesTheVideoButtonAndAVideoGrantsTheRewardAndStartsOne)
{
    Build();
    bc->Activate_BarrelRoll();
    EXPECT_EQ(Saved(bc->BarrelRoll.Get()), 0);
    Frames(3.05f);
    EXPECT_TRUE(Shown(bc->BarrelRoll->Booster_Ad_Btn));
    EXPECT_FALSE(Shown(bc->BarrelRoll->Booster_Btn));

    // The request list is static, so earlier entries are dropped before exactly one is expected.
    RewardedAdsController::ClearRequests();
    bc->WatchBoosterVideo(static_cast<int>(RewardAdType::BarrelRoll));
    ASSERT_EQ(RewardedAdsController::Requests().size(), 1u);
    EXPECT_EQ(RewardedAdsController::Requests()[0], RewardAdType::BarrelRoll);
    EXPECT_EQ(Saved(bc->BarrelRoll.Get()), 0) << "nothing before the video is watched";
    Data_QK::RewardedAdWatched();
    // A few frames pass between the report that the video was watched and the check, leaving room
    // for the grant and the start that follows it.
    Frames(0.15f);
    // 0 in stock plus the reward of 3 makes 3, and the booster that starts takes one, leaving 2.
    EXPECT_EQ(Saved(bc->BarrelRoll.Get()), 2) << "reward 3, one used at once";
    EXPECT_STREQ(bc->ActiveBoosterName(), "BarrelRoll");
    EXPECT_EQ(StaticVariables::rewardAdType, RewardAdType::BarrelRoll);
}

TEST_F(Boosters, ARewardEarnedBeforeTheGameLastStoppedOnlyCreditsTheCount)
{
    Build();
    // Looks up the handler registered for this reward type, so the claim can be handed over
    // directly without a video request.
    const RewardOwner* owner = RewardedAdsController::OwnerOf(RewardAdType::KnifeEdgeFlight);
    ASSERT_NE(owner, nullptr);
    const int before = Saved(bc->KnifeEdgeFlight.Get());
    RewardClaim claim;
    claim.type = RewardAdType::KnifeEdgeFlight;
    // Marks the reward as carried over from an earlier launch. The count goes from 1 to 4, with
    // nothing spent, since no booster starts.
    claim.resumed = true;
    owner->grant(claim);
    EXPECT_EQ(Saved(bc->KnifeEdgeFlight.Get()), before + 3);
    EXPECT_FALSE(BoostersController::isBoosterActive) << "no manoeuvre starts from a reward of an earlier launch";
}

TEST_F(Boosters, TheShieldSavesACrashWhileItRuns)
{
    Build();
    bc->Activate_Shield();
    EXPECT_TRUE(StaticVariables::ShieldActive);
    EXPECT_TRUE(shield->activeSelf());
    Vector3 before = ac->transform()->position();
    ac->CrashMethodsCall(nullptr);
    EXPECT_FALSE(ac->PlaneCrashed);
    // The lift is not instant, so it gets 1.1 s. Only the height is compared, because the aircraft
    // may move along its course meanwhile.
    Frames(1.1f);
    EXPECT_NEAR(ac->transform()->position().y - before.y, 200, 1) << "lifted clear instead";
    // Brings the total to 6.1 s, just past the shield's 6 s, so the same crash call now has to
    // take effect.
    Frames(5);
    EXPECT_FALSE(StaticVariables::ShieldActive);
    EXPECT_FALSE(shield->activeSelf());
    ac->CrashMethodsCall(nullptr);
    EXPECT_TRUE(ac->PlaneCrashed) << "once the shield is over a crash is a crash";
}

TEST_F(Boosters, ResetEndsARunningBoosterAtOnce)
{
    Build();
    bc->Activate_SpeedBooster();
    // Makes sure the booster's effect was really on; otherwise the checks after the reset would
    // pass without proving anything.
    ASSERT_FLOAT_EQ(Time::timeScale(), 3);
    bc->ResetAllBoosters();
    EXPECT_FALSE(BoostersController::isBoosterActive);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(ac->BoosterEffectOn(AeroplaneController::BoosterEffect::Speed));
    EXPECT_TRUE(bc->Speed->BoosterSFX->mute);
    EXPECT_EQ(Saved(bc->Speed.Get()), 1) << "a reset gives nothing back";
    // Its end routine is gone: nothing happens when its time would have come.
    bc->Activate_WingSmoke();
    // 4.1 s is past the speed booster's 4 s but short of the smoke's 5 s, so an end routine left
    // over from the first would show up by stopping the second.
    Frames(4.1f);
    EXPECT_TRUE(BoostersController::isBoosterActive);
}
} // namespace sky::test
