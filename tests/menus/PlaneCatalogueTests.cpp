// The aircraft catalogue's rules over a real saved game: the entries read from the game's own
// templates, buying with enough and with too few coins, video unlocks, trials, the aircraft a
// mission offers, the stored choice across a restart, and bad data (a template with a wrong
// field or a negative price, an aircraft in the saved game that no longer exists).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "flight/FlightTestSupport.h"
#include "menus/PlaneCatalogue.h"
#include "missions/CutSceneManager.h"
#include "progress/PersistenGameData.h"
#include "support/LogCapture.h"

namespace sky::test
{
namespace
{
namespace fs = std::filesystem;

// The expected order of m_Planes, compared place by place, and also the default list for Start,
// which puts "aircraft/" before each name to form a template path. The names are keys as well:
// they must match the PlaneName in each template and the names in the saved owned list.
const std::vector<std::string> kContentOrder = {"ZI80",     "Kestrel A2", "Pelican SP",
                                                "Atlas C4", "Vortex X1",  "S92 Helicopter Ambulance"};

class Catalogue : public FlightTest
{
public:
    // The folder name joins the random seed and the test name, so tests of one run do not share a
    // saved game, and remove_all clears what an earlier run with the same seed left. The saved
    // game sits in the "data" subfolder, which leaves room beside it for the content folder that
    // the last test builds.
    void SetUp() override
    {
        FlightTest::SetUp();
        m_Dir = fs::temp_directory_path() /
                ("skyward-catalogue-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "data");
        ASSERT_FALSE(PlayerPrefs::Open((m_Dir / "data").string()).refused);
        // These flags are process-wide, so the value 1 set by the free-flow test would otherwise
        // carry over and change which price field later tests see.
        StaticVariables::isFreeFlow = 0;
        StaticVariables::isFreeFlowB = 0;
    }
    void TearDown() override
    {
        // The world goes first, while the saved game is still open for its components. The content
        // root is put back because one test points it inside m_Dir, which the next line but one
        // deletes.
        World::Clear();
        PlayerPrefs::Close();
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        fs::remove_all(m_Dir);
        FlightTest::TearDown();
    }
    // The gameplay scene's saved-game keeper and catalogue, started as a scene load starts them.
    PlaneCatalogue* Start(std::vector<std::string> templates = {})
    {
        // An empty list means the whole catalogue, so a test cannot use Start to ask for a
        // catalogue without entries.
        if (templates.empty())
            for (const std::string& name : kContentOrder)
                templates.push_back("aircraft/" + name);
        // The keeper is created before the catalogue, and the fields of both are filled in before
        // the single tick at the end; tests get the catalogue only after that tick. ZI80 is the
        // one default aircraft, which is why each expected owned list begins with it.
        GameObject* saved = GameObject::Create("SavedGame");
        auto* keeper = saved->AddComponent<PersistenGameData>();
        keeper->m_DefaultRank = "Cadet";
        keeper->m_DefaultUnlockedPlanes.Planes = {"ZI80"};
        GameObject* g = GameObject::Create("PlaneCatalogue");
        auto* c = g->AddComponent<PlaneCatalogue>();
        for (const std::string& t : templates)
            c->m_PlaneTemplates.emplace_back(t);
        // Selecting an aircraft hands its template path to this manager, and the trial test reads
        // it back from there.
        GameObject::Create("CutScenes")->AddComponent<CutSceneManager>();
        World::Tick(1.0f / 60.0f);
        return c;
    }
    // A new process on the same saved game.
    PlaneCatalogue* Restart()
    {
        // Clearing the world destroys the catalogue an earlier Start returned, so a test must go
        // on with the pointer returned here. Closing and reopening the same folder makes the
        // second catalogue work from what was stored. No static variable is reset here, so in that
        // respect it differs from a real new process.
        World::Clear();
        PlayerPrefs::Close();
        EXPECT_FALSE(PlayerPrefs::Open((m_Dir / "data").string()).refused);
        return Start();
    }
    // Looked up on each call and not kept by the fixture, because Restart replaces the keeper;
    // Purchases reads the balance through it both before and after a restart.
    static PersistenGameData* Saved() { return PersistenGameData::Existing(); }
    static std::vector<std::string> StoredOwned()
    {
        // Reads the stored form and not the keeper's memory, so a purchase that was never written
        // would show. The list is a length key plus numbered keys from 0: two owned aircraft are
        // UnlockedVehiclesLength 2, UnlockedVehicles0 and UnlockedVehicles1.
        std::vector<std::string> out;
        for (int i = 0; i < PlayerPrefs::GetInt("UnlockedVehiclesLength"); ++i)
            out.push_back(PlayerPrefs::GetString("UnlockedVehicles" + std::to_string(i)));
        return out;
    }
    fs::path m_Dir;
};
} // namespace

TEST_F(Catalogue, TheEntriesComeFromTheTemplatesInCatalogueOrder)
{
    PlaneCatalogue* c = Start();
    // An ASSERT, because the loop below indexes m_Planes up to the size of kContentOrder.
    ASSERT_EQ(c->m_Planes.size(), kContentOrder.size());
    for (size_t i = 0; i < kContentOrder.size(); ++i)
    {
        const PlaneCatalogue::Plane& p = c->m_Planes[i];
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.key, kContentOrder[i]);
        EXPECT_EQ(p.data.PlaneName, p.key) << "the owned name is the template's name";
        EXPECT_EQ(p.isHelicopter, p.key == PlaneCatalogue::kHelicopter);
        EXPECT_EQ(p.isWaterPlane, p.key == "Pelican SP");
        // SetUp left isFreeFlow at 0, and with that the price in use is the bound-flow one; the
        // next test covers the other value.
        EXPECT_EQ(p.data.m_Price, p.data.m_PriceBoundFlow);
        EXPECT_GE(p.data.m_Price, 0);
        if (p.key != "ZI80")
        {
            EXPECT_GT(p.data.m_Price, 0) << "only the trainer is free";
        }
    }
    // Each entry's saved keys, written on the first run.
    for (const PlaneCatalogue::Plane& p : c->m_Planes)
    {
        // The saved keys end in the PlaneId, not in the name: the Kestrel with id 2 uses
        // VehicleRewardType2. Changing an id in a template would therefore cut the aircraft off
        // from its saved state.
        std::string id = std::to_string(p.data.PlaneId);
        EXPECT_EQ(PlayerPrefs::GetString("VehicleRewardType" + id), EnumName(p.data.PlaneType)) << p.key;
        if (p.data.PlaneType == PlaneType::UnlockAble)
        {
            EXPECT_EQ(PlayerPrefs::GetInt("VidsToWatch" + id), p.data.vidsToWatchToUnlock) << p.key;
            // The default of -1 tells a stored 0 from a key that was never written.
            EXPECT_EQ(PlayerPrefs::GetInt("VidsWatchedToUnlock" + id, -1), 0) << p.key;
        }
        else
            EXPECT_EQ(PlayerPrefs::GetInt("VehicleTrialAwardedPrefs" + id, -1), 0) << p.key;
    }
}

TEST_F(Catalogue, TheFreeFlowPricesAndTheStoredTypeStandOnceWritten)
{
    // A saved game from a run where the Kestrel (id 2) was an UnlockAble aircraft.
    PlayerPrefs::SetString("VehicleRewardType2", "UnlockAble");
    // Set before Start, so the catalogue is built with the flag already on.
    StaticVariables::isFreeFlow = 1;
    PlaneCatalogue* c = Start();
    const PlaneCatalogue::Plane* k = c->Find("Kestrel A2");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->data.m_Price, k->data.m_PriceFreeFlow);
    // Without two different prices in the template, the check above would pass whichever field was
    // used.
    EXPECT_NE(k->data.m_PriceFreeFlow, k->data.m_PriceBoundFlow);
    // The template itself makes the Kestrel TryAble, as the trial test asserts, so finding
    // UnlockAble here shows that the saved type wins over the template's.
    EXPECT_EQ(PlayerPrefs::GetString("VehicleRewardType2"), "UnlockAble") << "the first run fixed the type";
    EXPECT_EQ(c->OfferFor("Kestrel A2").rewardType, "UnlockAble");
}

// Buying with coins: the balance and the owned list in the saved game, and after a restart.
struct PurchaseCase
{
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int priceDelta; // the balance minus the price
    bool bought;
};

class Purchases : public Catalogue, public ::testing::WithParamInterface<PurchaseCase>
{
};

TEST_P(Purchases, BuyingChangesTheSavedGameOnlyWithEnoughCoins)
{
    const PurchaseCase& pc = GetParam();
    PlaneCatalogue* c = Start();
    // Taken from the catalogue, so the table holds for whatever price the template has. With a
    // delta of 250 the purchase leaves 250 coins, with 0 it leaves none, and with -1 it is refused
    // and the balance stays at price - 1.
    const int price = c->Find("Kestrel A2")->data.m_Price;
    const int balance = price + pc.priceDelta;
    Saved()->AddPlayerCash(balance);
    EXPECT_EQ(c->BuyPlane("Kestrel A2"), pc.bought);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), pc.bought ? balance - price : balance);
    std::vector<std::string> expected = {"ZI80"};
    if (pc.bought)
        expected.push_back("Kestrel A2");
    EXPECT_EQ(StoredOwned(), expected);
    EXPECT_EQ(c->OfferFor("Kestrel A2").locked, !pc.bought);

    // From here on c points to a destroyed component; only the new catalogue may be used.
    PlaneCatalogue* again = Restart();
    EXPECT_EQ(again->IsOwned("Kestrel A2"), pc.bought);
    EXPECT_EQ(Saved()->m_PlayerCash, pc.bought ? balance - price : balance);
}

INSTANTIATE_TEST_SUITE_P(Table, Purchases,
                         ::testing::Values(PurchaseCase{"more_than_the_price", 250, true},
                                           PurchaseCase{"exactly_the_price", 0, true},
                                           PurchaseCase{"one_coin_short", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Catalogue, AnOwnedAircraftIsNotBoughtTwice)
{
    PlaneCatalogue* c = Start();
    Saved()->AddPlayerCash(100000);
    ASSERT_TRUE(c->BuyPlane("Atlas C4"));
    int after = PlayerPrefs::GetInt("PlayerCash");
    // The result is true although nothing is bought this time: it tells that the aircraft is
    // owned, not that coins were spent. The unchanged balance below is what proves there was no
    // second charge.
    EXPECT_TRUE(c->BuyPlane("Atlas C4"));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), after);
    EXPECT_EQ(StoredOwned(), (std::vector<std::string>{"ZI80", "Atlas C4"}));
}

TEST_F(Catalogue, VideosCountDownToTheUnlockWhichCostsNoCoins)
{
    PlaneCatalogue* c = Start();
    Saved()->AddPlayerCash(120);
    const int videos = c->Find("Pelican SP")->data.vidsToWatchToUnlock;
    // With at least two videos the loop passes through a state where one has been watched and the
    // aircraft is still locked.
    ASSERT_GE(videos, 2);
    // UnlockPlane_Awarded without a name credits the current aircraft, so the Pelican has to be
    // made current first.
    ASSERT_TRUE(c->SetCurrentPlane("Pelican SP"));
    // The offer is checked before each video is credited. With two videos the loop sees 2 left,
    // then 1 left, still locked both times, and the second credit unlocks the aircraft just as the
    // loop ends.
    for (int left = videos; left > 0; --left)
    {
        PlaneCatalogue::Offer o = c->OfferFor("Pelican SP");
        EXPECT_TRUE(o.locked);
        EXPECT_EQ(o.vidsLeft, left);
        EXPECT_EQ(PlaneCatalogue::VideoButtonText(o.vidsLeft), "Watch " + std::to_string(left) + " Videos \nto UNLOCK");
        EXPECT_FALSE(c->vehicleUnlocked);
        c->UnlockPlane_Awarded(); // the shown aircraft
    }
    EXPECT_TRUE(c->vehicleUnlocked);
    EXPECT_FALSE(c->currentLocked);
    EXPECT_TRUE(c->IsOwned("Pelican SP"));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 120) << "credited, then bought: no coins change hands";
    EXPECT_EQ(StoredOwned(), (std::vector<std::string>{"ZI80", "Pelican SP"}));
    // A video more does not buy it again.
    c->UnlockPlane_Awarded("Pelican SP");
    EXPECT_EQ(StoredOwned(), (std::vector<std::string>{"ZI80", "Pelican SP"}));
}

TEST_F(Catalogue, ATrialFlightOpensTheAircraftOnceAndDoesNotUnlockIt)
{
    PlaneCatalogue* c = Start();
    // The trial steps below make sense only for a TryAble aircraft, so a template change that
    // alters the type stops the test here.
    ASSERT_EQ(c->Find("Kestrel A2")->data.PlaneType, PlaneType::TryAble);
    EXPECT_FALSE(c->CanFly("Kestrel A2"));
    EXPECT_FALSE(c->SelectPlane("Kestrel A2")) << "neither owned nor on trial";
    c->TryPlane_Awarded("Kestrel A2");
    EXPECT_TRUE(c->OfferFor("Kestrel A2").trialAwarded);
    EXPECT_TRUE(c->CanFly("Kestrel A2"));
    EXPECT_TRUE(c->SelectPlane("Kestrel A2"));
    EXPECT_EQ(CutSceneManager::Instance()->m_PlayerAircraft.Path(), "aircraft/Kestrel A2");

    // The flight starts: the trial is used up, and the aircraft was never owned.
    auto prefab = Prefab::Load("aircraft/Kestrel A2");
    ASSERT_TRUE(prefab.IsOk()) << prefab.Error();
    // Creating the aircraft in the world stands for the start of the flight, and the two steps let
    // its components run. After them the trial key for id 2 must hold a stored 0, so CanFly is
    // false again.
    GameObject* flying = Instantiate(**prefab, Vector3(0, 500, 0), Quaternion::Identity());
    ASSERT_NE(flying, nullptr);
    Steps(2);
    EXPECT_EQ(PlayerPrefs::GetInt("VehicleTrialAwardedPrefs2", -1), 0);
    EXPECT_FALSE(c->CanFly("Kestrel A2"));
    EXPECT_FALSE(c->IsOwned("Kestrel A2"));
    EXPECT_EQ(StoredOwned(), (std::vector<std::string>{"ZI80"}));
}

TEST_F(Catalogue, AMissionWithoutRequiredAircraftOffersAllButTheHelicopter)
{
    PlaneCatalogue* c = Start();
    struct Case
    {
        std::vector<std::string> required;
        std::vector<std::string> offered;
    };
    // The offered list keeps the mission's order, not the catalogue's, as the Pelican and ZI80
    // case shows. Names the catalogue lacks are dropped, and if that leaves nothing, the default
    // ZI80 is offered so that the list is not empty.
    const Case cases[] = {
        {{}, {"ZI80", "Kestrel A2", "Pelican SP", "Atlas C4", "Vortex X1"}},
        {{"S92 Helicopter Ambulance"}, {"S92 Helicopter Ambulance"}},
        {{"Pelican SP", "ZI80"}, {"Pelican SP", "ZI80"}},
        {{"Old Biplane", "Atlas C4"}, {"Atlas C4"}},
        {{"Old Biplane"}, {"ZI80"}},
    };
    LogCapture log;
    // One catalogue serves all the cases, so each update must replace the list that the case
    // before it left.
    for (const Case& k : cases)
    {
        c->UpdatePlanesListForMission(k.required);
        EXPECT_EQ(c->m_MissionPlanes, k.offered);
        ASSERT_NE(c->CurrentPlane(), nullptr);
        EXPECT_EQ(c->CurrentPlane()->key, k.offered.front()) << "the first is shown";
    }
    EXPECT_TRUE(log.Contains("\"Old Biplane\" is not in the aircraft catalogue", LogLevel::Warning));
}

TEST_F(Catalogue, BrowsingWrapsAndTellsTheStatsPanelEachTime)
{
    PlaneCatalogue* c = Start();
    std::vector<std::string> shown;
    int key = 0;
    // The address of key identifies the listener for Remove. The event is static and the lambda
    // holds a reference to the local vector, so it must be removed before the test returns.
    PlaneCatalogue::OnPlaneChanged.Add(&key, [&](const PlaneCatalogue::Plane& p) { shown.push_back(p.key); });
    c->UpdatePlanesListForMission({"ZI80", "Kestrel A2", "Atlas C4"});
    c->NextPlane();
    c->NextPlane();
    c->NextPlane();
    c->PreviousPlane();
    c->PreviousPlane();
    PlaneCatalogue::OnPlaneChanged.Remove(&key);
    // Six names for five steps, because building the mission list already announces its first
    // aircraft. The third NextPlane wraps from Atlas C4 to ZI80, and the first PreviousPlane wraps
    // back from ZI80 to Atlas C4.
    EXPECT_EQ(shown, (std::vector<std::string>{"ZI80", "Kestrel A2", "Atlas C4", "ZI80", "Atlas C4", "Kestrel A2"}));
    EXPECT_EQ(PlaneCatalogue::currentPlaneName, "Kestrel A2");
    EXPECT_TRUE(c->currentLocked);
}

TEST_F(Catalogue, TheStoredChoiceSurvivesARestart)
{
    PlaneCatalogue* c = Start();
    Saved()->AddPlayerCash(100000);
    // The purchase has to come first, since SelectPlane refuses an aircraft that is neither owned
    // nor on trial.
    ASSERT_TRUE(c->BuyPlane("Vortex X1"));
    ASSERT_TRUE(c->SelectPlane("Vortex X1"));

    PlaneCatalogue* again = Restart();
    EXPECT_EQ(again->StoredChoice(), "Vortex X1");
    again->UpdatePlanesListForMission({});
    // The answer depends on the mission list built last: the same stored choice is accepted here
    // and rejected below, once the list holds only the helicopter.
    EXPECT_TRUE(again->isSelectedPlaneOK());
    EXPECT_EQ(again->CurrentPlane()->key, "Vortex X1");
    EXPECT_EQ(again->PlaneForMission({}), "Vortex X1");
    // A mission that does not offer it: its first aircraft instead.
    again->UpdatePlanesListForMission({PlaneCatalogue::kHelicopter});
    EXPECT_FALSE(again->isSelectedPlaneOK());
    // The player has not bought the helicopter, yet the mission that requires it still gets it.
    EXPECT_EQ(again->PlaneForMission({PlaneCatalogue::kHelicopter}), PlaneCatalogue::kHelicopter);
}

TEST_F(Catalogue, AnAircraftTheCatalogueNoLongerHasKeepsItsPurchaseAndFallsBackToTheDefault)
{
    // An older game sold an aircraft this one does not have, and the player chose it.
    PlayerPrefs::SetString("UnlockedVehicles0", "ZI80");
    PlayerPrefs::SetString("UnlockedVehicles1", "Old Biplane");
    PlayerPrefs::SetInt("UnlockedVehiclesLength", 2);
    PlayerPrefs::SetString("currentSelectedPlane", "Old Biplane");
    // Capturing begins before Start because the warning about the owned aircraft is already
    // expected by the time it returns.
    LogCapture log;
    PlaneCatalogue* c = Start();
    EXPECT_TRUE(log.Contains("owned aircraft \"Old Biplane\" is not in the catalogue", LogLevel::Warning));
    EXPECT_EQ(c->StoredChoice(), "ZI80");
    EXPECT_TRUE(log.Contains("chosen aircraft \"Old Biplane\" is not in the catalogue", LogLevel::Warning));
    EXPECT_EQ(c->PlaneForMission({}), "ZI80");
    EXPECT_FALSE(c->SelectPlane("Old Biplane"));
    // A purchase now keeps the old one in the saved game.
    Saved()->AddPlayerCash(100000);
    ASSERT_TRUE(c->BuyPlane("Kestrel A2"));
    // The unknown aircraft keeps its second place, and the new purchase is added after it.
    // Rewriting the list from catalogue entries alone would lose what the player bought.
    EXPECT_EQ(StoredOwned(), (std::vector<std::string>{"ZI80", "Old Biplane", "Kestrel A2"}));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(Catalogue, ATemplateWithAWrongFieldOrANegativePriceIsLeftOutWithAMessage)
{
    // A content folder of its own: the trainer as it is, and two broken aircraft.
    fs::path content = m_Dir / "content";
    fs::create_directories(content / "aircraft");
    // Content::Install runs on this folder below, so it is given its own copy of the settings
    // along with the trainer.
    fs::copy_file(fs::path(SKYWARD_CONTENT_DIR) / "settings.json", content / "settings.json");
    fs::copy_file(fs::path(SKYWARD_CONTENT_DIR) / "aircraft" / "ZI80.json", content / "aircraft" / "ZI80.json");
    // Writes a template whose file name and object name are both `name`; planeData is inserted as
    // the last component, so each call varies only that part.
    auto write = [&](const std::string& name, const std::string& planeData) {
        std::ofstream(content / "aircraft" / (name + ".json"))
            << R"({"object": {"name": ")" << name
            << R"(", "components": [{"type": "Rigidbody"}, {"type": "AeroplaneController"}, )" << planeData << "]}}";
    };
    write("Wrongfield", R"({"type": "PlaneData", "PlaneId": 7, "PlaneName": "Wrongfield", "m_Prise": 10})");
    write("Giveaway", R"({"type": "PlaneData", "PlaneId": 8, "PlaneName": "Giveaway", "m_PriceBoundFlow": -500})");
    // Its own fields are well formed; the fault is PlaneId 1, which ZI80 holds because it comes
    // earlier in the list given to Start.
    write("Twin", R"({"type": "PlaneData", "PlaneId": 1, "PlaneName": "Twin", "m_PriceBoundFlow": 10})");
    Content::SetRoot(content.string());
    ASSERT_TRUE(Content::Install().IsOk());

    LogCapture log;
    PlaneCatalogue* c = Start({"aircraft/ZI80", "aircraft/Wrongfield", "aircraft/Giveaway", "aircraft/Twin"});
    ASSERT_EQ(c->m_Planes.size(), 1u);
    EXPECT_EQ(c->m_Planes[0].key, "ZI80");
    // Exactly one error for each aircraft left out, so a broken template does not set off further
    // messages.
    EXPECT_EQ(log.Errors(), 3) << log.Text();
    EXPECT_TRUE(log.Contains("aircraft/Wrongfield.json", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("m_Prise", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("m_PriceBoundFlow is -500: a price cannot be negative", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("PlaneId 1 is taken by \"ZI80\"", LogLevel::Error)) << log.Text();
    // None of them can be bought or chosen; the default stands.
    Saved()->AddPlayerCash(1000);
    EXPECT_FALSE(c->BuyPlane("Giveaway"));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 1000);
    // Written straight into the saved game, to put a choice there that does not go through
    // SelectPlane.
    PlayerPrefs::SetString("currentSelectedPlane", "Wrongfield");
    EXPECT_EQ(c->PlaneForMission({}), "ZI80");
}
} // namespace sky::test
