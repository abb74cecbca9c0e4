// The garage and the store in the game's own main scene: the buttons each kind of aircraft
// shows, buying with too few and with enough coins, the video unlock counting down to the
// congratulation panel, the one-flight trial, the stored choice, the stats panel, the display
// model and the camera distance; the coin packs granted by their confirmation and the store
// switched off; the main menu's showcase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/RewardedAdsController.h"
#include "app/GameTypes.h"
#include "cameras/HandHeldCam.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/core/Texts.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "menus/CoinStore.h"
#include "menus/LevelSelectionController.h"
#include "menus/MainMenuLiveController.h"
#include "menus/PlaneCatalogue.h"
#include "menus/PlaneSelection.h"
#include "menus/SceneController.h"
#include "missions/CutSceneManager.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"
#include "support/GameScene.h"
#include "support/LogCapture.h"

namespace sky::test
{
namespace
{
const std::string kGarage = "Menus/PlaneSelection/";
const std::string kControls = kGarage + "Controls/";

// Drives the real scene through its buttons and reads the results from labels, visible objects and
// stored preferences. The helpers are static except Garage, which sets the scene up and has to
// come before them in a test.
class GarageTest : public GameScene
{
public:
    void SetUp() override
    {
        GameScene::SetUp();
        // This flag and the request list are static and outlive a scene, so a video asked for in
        // one test would otherwise show up in the next.
        StaticVariables::RewardedAdInProcess = false;
        RewardedAdsController::ClearRequests();
    }
    void TearDown() override
    {
        // Also static: the list of aircraft a mission offers would otherwise narrow the garage of
        // a later test.
        LevelSelectionController::RequiredPlanes.clear();
        GameScene::TearDown();
    }

    // The main scene with `coins`, showing the garage for a mission that offers `offered`
    // (none: every aircraft but the helicopter).
    PlaneSelection* Garage(int coins = 0, std::vector<std::string> offered = {})
    {
        // EXPECT and not ASSERT here and below, because ASSERT can only be used in functions that
        // return void.
        EXPECT_TRUE(SceneManager::LoadSceneNow("GamePlay").IsOk());
        Seconds(0.1f);
        if (coins)
            PersistenGameData::Existing()->AddPlayerCash(coins);
        // Has to be set before UpdatePlanesListForMission is called below, so that the list is
        // built for this offer.
        LevelSelectionController::RequiredPlanes = std::move(offered);
        SceneController::Existing()->ToggleScreenEditor("PlaneSelection");
        PlaneSelection* ps = PlaneSelection::Existing();
        EXPECT_NE(ps, nullptr);
        // The list is rebuilt explicitly, so that the garage shows the offer set above. The caller
        // gets null if the scene has no garage.
        if (ps)
            ps->UpdatePlanesListForMission();
        // As the flow would have it on this screen (the design-time switch leaves the index).
        SceneController::Existing()->m_CurrentIndex = SceneController::Existing()->IndexOf("PlaneSelection");
        Seconds(0.1f);
        return ps;
    }
    static GameObject* At(const std::string& path) { return GameObject::Find(path); }
    // A missing object and an inactive one both give false. The whole chain of parents counts, so
    // a button under a hidden panel is not shown.
    static bool Shown(const std::string& path)
    {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    static std::string Label(const std::string& path)
    {
        GameObject* g = At(path);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        // The fallback text names the path, so a missing label fails the comparison with a useful
        // message instead of crashing the test.
        return t ? t->text() : "<no label " + path + ">";
    }
    // Refuses a button the player could not see. A failed ASSERT returns only from this helper;
    // the calling test is marked as failed but carries on.
    static void Press(const std::string& path)
    {
        GameObject* g = At(path);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not shown";
        Button* b = g->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        // Runs the click listeners directly, without a pointer position or a touch.
        b->onClick.Invoke();
    }
    // Shows the named aircraft by the browse buttons, as a player would.
    static void BrowseTo(const std::string& name)
    {
        // At most eight presses, so a name the mission does not offer ends in the failure below
        // instead of an endless loop. No press is made if the aircraft is already shown.
        for (int i = 0; i < 8 && PlaneCatalogue::currentPlaneName != name; ++i)
            Press(kControls + "NextPlaneButton");
        ASSERT_EQ(PlaneCatalogue::currentPlaneName, name);
    }
    // Which of the garage's action buttons show.
    static std::vector<std::string> Actions()
    {
        // The result follows the order of the list below and not the layout on the screen, so
        // expected lists must be written in that same order.
        std::vector<std::string> out;
        for (const char* b :
             {"SelectPlaneButton", "BuyPlaneButton", "UnlockVideoButton", "TrialVideoButton", "TrialFlyButton"})
            if (Shown(kControls + b))
                out.push_back(b);
        return out;
    }
    // The display model shown on the garage's anchor ("" none, "several" more than one).
    static std::string ShownModel()
    {
        std::string name;
        for (Transform* t : At("Garage/PlaneAnchor")->transform()->children())
            if (t->gameObject()->activeInHierarchy())
                name = name.empty() ? t->gameObject()->GetName() : "several";
        return name;
    }
    // Reads the stored amount and not the label, so a test can check the two separately.
    static int Cash() { return PlayerPrefs::GetInt("PlayerCash"); }
    static std::vector<std::string> Owned()
    {
        // The list is stored as a length and numbered keys: with a length of 2 the names are in
        // UnlockedVehicles0 and UnlockedVehicles1. The order is that of unlocking, the starting
        // ZI80 first.
        std::vector<std::string> out;
        for (int i = 0; i < PlayerPrefs::GetInt("UnlockedVehiclesLength"); ++i)
            out.push_back(PlayerPrefs::GetString("UnlockedVehicles" + std::to_string(i)));
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(GarageTest, EachKindOfAircraftShowsItsButtons)
{
    Garage();
    // An empty price marks an aircraft already owned: its price label is not checked, and its
    // caption is the hangar one instead of the locked one.
    struct Row
    {
        const char* plane;
        Names actions;
        const char* price;
    };
    for (const Row& r :
         {Row{"ZI80", {"SelectPlaneButton"}, ""}, Row{"Kestrel A2", {"BuyPlaneButton", "TrialVideoButton"}, "1500"},
          Row{"Pelican SP", {"BuyPlaneButton", "UnlockVideoButton"}, "2500"},
          Row{"Atlas C4", {"BuyPlaneButton", "UnlockVideoButton"}, "4000"}})
    {
        SCOPED_TRACE(r.plane);
        BrowseTo(r.plane);
        EXPECT_EQ(Actions(), r.actions);
        if (*r.price)
        {
            EXPECT_EQ(Label(kControls + "BuyPlaneButton/Label"), r.price);
        }
        EXPECT_EQ(Label(kControls + "Info/Name"), r.plane);
        EXPECT_EQ(Label(kControls + "Info/Caption"), Texts::Get(*r.price ? "Plane.Locked" : "Plane.Hangar"));
    }
    // The loop ended on Atlas C4, so this is its label; moving or adding a last row changes what
    // is expected here.
    EXPECT_EQ(Label(kControls + "UnlockVideoButton/Label"), "Watch 4 Videos \nto UNLOCK");
}

TEST_F(GarageTest, TooFewCoinsShowTheShortagePanelAndChangeNothingEnoughBuyIt)
{
    // One coin below the 1500 the Kestrel A2 costs, so the panel must ask for exactly 1 more.
    Garage(1499);
    BrowseTo("Kestrel A2");
    Press(kControls + "BuyPlaneButton");
    EXPECT_TRUE(Shown(kGarage + "NotEnoughCash"));
    EXPECT_EQ(Label(kGarage + "NotEnoughCash/Box/Text"), Texts::Format("Plane.NeedMore", {"1"}));
    EXPECT_EQ(Cash(), 1499);
    EXPECT_EQ(Owned(), Names{"ZI80"});
    // The refused purchase leaves the same buttons as before, so the player can still buy or try
    // the aircraft.
    EXPECT_EQ(Actions(), (Names{"BuyPlaneButton", "TrialVideoButton"}));
    Press(kGarage + "NotEnoughCash/Box/ShortageOkButton");
    EXPECT_FALSE(Shown(kGarage + "NotEnoughCash"));

    // Brings the balance to exactly 1500, which must be enough: 1500 - 1500 leaves 0, and the
    // price itself is the smallest amount that buys.
    PersistenGameData::Existing()->AddPlayerCash(1);
    Press(kControls + "BuyPlaneButton");
    EXPECT_FALSE(Shown(kGarage + "NotEnoughCash"));
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Owned(), (Names{"ZI80", "Kestrel A2"}));
    EXPECT_EQ(Actions(), Names{"SelectPlaneButton"});
    EXPECT_TRUE(Shown(kControls + "UnlockedInst"));
    // The top bar has to follow the stored balance without the screen being opened again.
    EXPECT_EQ(Label("Menus/TopBar/Coins/Amount"), "0");
}

TEST_F(GarageTest, TheShortagePanelOpensTheStoreAndBackReturnsToTheGarage)
{
    // No coins at all, so pressing buy is sure to bring up the shortage panel with its way to the
    // store.
    Garage();
    BrowseTo("Vortex X1");
    Press(kControls + "BuyPlaneButton");
    Press(kGarage + "NotEnoughCash/Box/GetCoinsButton");
    SceneController* sc = SceneController::Existing();
    EXPECT_EQ(sc->m_CurrentScreenName, "Store");
    Seconds(3);
    EXPECT_TRUE(Shown("Menus/Store/Offers/Pack1"));
    sc->PreviousScreen();
    EXPECT_EQ(sc->m_CurrentScreenName, "PlaneSelection");
}

// Goes through the whole video path by hand: each press only files a request, and the grant is
// then called as the watched video would cause it. The last grant opens the panel, and claiming
// brings the normal screen back.
TEST_F(GarageTest, UnlockVideosCountDownThenTheCongratulationPanelHandsItOver)
{
    Garage();
    BrowseTo("Pelican SP");
    PlaneCatalogue* c = PlaneCatalogue::Existing();
    // Pelican SP needs three videos. The label is read before each press, so it shows 3, then 2,
    // then 1, and the third grant unlocks the aircraft.
    for (int left : {3, 2, 1})
    {
        SCOPED_TRACE(left);
        EXPECT_EQ(Label(kControls + "UnlockVideoButton/Label"), PlaneCatalogue::VideoButtonText(left));
        Press(kControls + "UnlockVideoButton");
        // Checked first and fatally, because back() on an empty list is undefined.
        ASSERT_FALSE(RewardedAdsController::Requests().empty());
        EXPECT_EQ(RewardedAdsController::Requests().back(), RewardAdType::UnlockPlane);
        EXPECT_TRUE(StaticVariables::RewardedAdInProcess);
        // The video watched: the rewards grant it through the catalogue.
        c->UnlockPlane_Awarded("Pelican SP");
    }
    EXPECT_TRUE(Shown(kGarage + "Awarded"));
    EXPECT_TRUE(Shown(kGarage + "Awarded/Box/TitleUnlock"));
    // The panel serves both unlocks and trials, so exactly one of its two titles may show.
    EXPECT_FALSE(Shown(kGarage + "Awarded/Box/TitleTrial"));
    EXPECT_EQ(Label(kGarage + "Awarded/Box/Plate/Name"), "Pelican SP");
    EXPECT_FALSE(Shown(kGarage + "Controls")) << "the screen's controls wait behind the panel";
    EXPECT_FALSE(Shown("Menus/TopBar"));
    Seconds(0.5f);
    EXPECT_EQ(ShownModel(), "Pelican SP") << "the aircraft won stands behind the panel";
    EXPECT_EQ(Cash(), 0) << "videos cost no coins";
    EXPECT_EQ(Owned(), (Names{"ZI80", "Pelican SP"}));
    Press(kGarage + "Awarded/Box/ClaimButton");
    EXPECT_FALSE(Shown(kGarage + "Awarded"));
    EXPECT_TRUE(Shown("Menus/TopBar"));
    EXPECT_EQ(Actions(), Names{"SelectPlaneButton"});
    EXPECT_TRUE(Shown(kControls + "UnlockedInst"));
    // Pressing the video button raised this flag; by the time the prize is claimed it must be down
    // again.
    EXPECT_FALSE(StaticVariables::RewardedAdInProcess);
}

// The trial shares the award panel with the unlock, but ends in a fly button in place of the
// select button and adds nothing to the owned list.
TEST_F(GarageTest, ATrialVideoOpensOneFlightOfThatAircraft)
{
    Garage();
    BrowseTo("Vortex X1");
    Press(kControls + "TrialVideoButton");
    EXPECT_EQ(RewardedAdsController::Requests().back(), RewardAdType::TryPlane);
    PlaneCatalogue::Existing()->TryPlane_Awarded("Vortex X1");
    EXPECT_TRUE(Shown(kGarage + "Awarded/Box/TitleTrial"));
    Press(kGarage + "Awarded/Box/ClaimButton");
    EXPECT_EQ(Actions(), Names{"TrialFlyButton"});
    EXPECT_TRUE(Shown(kControls + "TrialInst"));
    EXPECT_EQ(Owned(), Names{"ZI80"}) << "a trial does not unlock";
    Press(kControls + "TrialFlyButton");
    // Flying the trial stores the aircraft as the current choice and hands its prefab path to the
    // cut scene manager, though the player does not own it.
    EXPECT_EQ(PlayerPrefs::GetString("currentSelectedPlane"), "Vortex X1");
    EXPECT_EQ(CutSceneManager::Existing()->m_PlayerAircraft.Path(), "aircraft/Vortex X1");
}

// A grant names its aircraft, and the player may have browsed on before it arrives. The panel must
// not open over a different aircraft, and the buttons must still be those of the one shown.
TEST_F(GarageTest, AGrantForAnotherAircraftThanTheOneShownLeavesTheScreenAlone)
{
    Garage();
    BrowseTo("Kestrel A2");
    PlaneCatalogue::Existing()->UnlockPlane_Awarded("Pelican SP");
    EXPECT_FALSE(Shown(kGarage + "Awarded"));
    EXPECT_EQ(Actions(), (Names{"BuyPlaneButton", "TrialVideoButton"}));
}

TEST_F(GarageTest, TheGarageOpensOnTheStoredChoiceWhenTheMissionOffersIt)
{
    // Stored before the scene loads, so that the garage finds it when it opens.
    PlayerPrefs::SetString("currentSelectedPlane", "Atlas C4");
    Garage();
    EXPECT_EQ(PlaneCatalogue::currentPlaneName, "Atlas C4");
    // Five aircraft without the helicopter, and Atlas C4 is the fourth; the next press therefore
    // reaches the fifth, Vortex X1.
    EXPECT_EQ(Label(kControls + "Info/Count"), "4 / 5");
    GarageTest::Press(kControls + "NextPlaneButton");
    EXPECT_EQ(PlaneCatalogue::currentPlaneName, "Vortex X1") << "browsing goes on from the stored choice";
    // The first scene is removed before Garage loads it a second time. The stored choice remains
    // Atlas C4, which is what the next part needs.
    World::Clear();
    // A mission that does not offer it opens on its first aircraft, without the browse buttons
    // when it offers only one.
    Garage(0, {PlaneCatalogue::kHelicopter});
    EXPECT_EQ(PlaneCatalogue::currentPlaneName, PlaneCatalogue::kHelicopter);
    EXPECT_FALSE(Shown(kControls + "NextPlaneButton"));
    EXPECT_FALSE(Shown(kControls + "PreviousPlaneButton"));
}

TEST_F(GarageTest, TheStatsPanelTheDisplayModelAndTheCameraFollowTheAircraftShown)
{
    Garage();
    HandHeldCam* cam = HandHeldCam::Existing();
    ASSERT_NE(cam, nullptr);
    // The expected values are read from the catalogue and not written out here, so tuning an
    // aircraft's data does not break the test.
    PlaneCatalogue* c = PlaneCatalogue::Existing();
    for (const char* name : {"ZI80", "Atlas C4", "Vortex X1"})
    {
        SCOPED_TRACE(name);
        BrowseTo(name);
        const PlaneCatalogue::Plane* p = c->Find(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Label(kControls + "Stats/Speed/Value"),
                  Texts::Format("Plane.SpeedValue", {std::to_string(p->data.m_MaxSpeed)}));
        EXPECT_EQ(Label(kControls + "Stats/Kind"), Texts::Get(std::string("Plane.") + name + ".Kind"));
        Image* bar = At(kControls + "Stats/Speed/Bar/Fill")->GetComponent<Image>();
        // A full bar stands for a top speed of 650, so an aircraft with 325 would fill half of it.
        // The tolerance allows for float rounding.
        EXPECT_NEAR(bar->fillAmount(), p->data.m_MaxSpeed / 650.0f, 1e-4f);
        // One display model shown, of this aircraft, on the anchor at its height.
        Transform* anchor = At("Garage/PlaneAnchor")->transform();
        std::vector<Transform*> shown;
        // Looks at each model's own switch, so exactly one may be turned on whatever the state of
        // the anchor above it.
        for (Transform* t : anchor->children())
            if (t->gameObject()->activeSelf())
                shown.push_back(t);
        // Fatal, because the lines below read the first element.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->gameObject()->GetName(), name);
        EXPECT_FLOAT_EQ(shown[0]->localPosition().y, p->data.m_StaticPlane_Y_POS_Offset);
        // The distance is applied to the camera rig's first child as its local z, not to the rig
        // itself.
        EXPECT_FLOAT_EQ(cam->transform()->GetChild(0)->localPosition().z, p->hangarDistance);
    }
    // The distance is a local z, and here the smaller number is the view from further away, which
    // is why the large aircraft has to have the lower value.
    EXPECT_LT(c->Find("Atlas C4")->hangarDistance, c->Find("ZI80")->hangarDistance)
        << "the big one is seen from further";
    // Leaving the garage takes the model away.
    SceneController::Existing()->ToggleScreenEditor("MainMenu");
    Seconds(0.1f);
    Transform* anchor = At("Garage/PlaneAnchor")->transform();
    // The models must be gone from the anchor and not merely hidden, so the children are counted
    // without regard to whether they are active.
    EXPECT_EQ(anchor->childCount(), 0);
}

TEST_F(GarageTest, ACoinPackIsGrantedByItsConfirmationAndLogged)
{
    Garage();
    SceneController::Existing()->ToggleScreenEditor("Store");
    Seconds(0.1f);
    // Choosing a pack only opens the confirmation; the first pass cancels to show that no coins
    // move until it is accepted.
    Press("Menus/Store/Offers/Pack1/Pack1Button");
    EXPECT_TRUE(Shown("Menus/Store/Confirm"));
    EXPECT_EQ(Cash(), 0) << "choosing is not buying";
    Press("Menus/Store/Confirm/Box/CancelPackButton");
    EXPECT_FALSE(Shown("Menus/Store/Confirm"));
    EXPECT_EQ(Cash(), 0);

    // Created after the cancelled attempt, just before the purchase whose log lines are checked.
    LogCapture log;
    Press("Menus/Store/Offers/Pack1/Pack1Button");
    Press("Menus/Store/Confirm/Box/ConfirmPackButton");
    EXPECT_EQ(Cash(), 5000);
    EXPECT_TRUE(Shown("Menus/Store/Granted"));
    // The panel writes the amount with a space between the thousands, while the log line below has
    // it as plain 5000.
    EXPECT_EQ(Label("Menus/Store/Granted/Box/Text"), Texts::Format("Store.Granted", {"5 000"}));
    EXPECT_TRUE(log.Contains("store: the pack")) << log.All();
    EXPECT_TRUE(log.Contains("5000 coins")) << log.All();
    // The confirmation is spent: pressing it again (a double tap) grants nothing more.
    CoinStore::Existing()->ConfirmPack();
    EXPECT_EQ(Cash(), 5000);
}

// Checks the switch at each level: the menu button is hidden, OpenStore does not leave the main
// menu, a store screen forced open shows its closed notice, and the purchase calls themselves
// grant nothing.
TEST_F(GarageTest, AStoreSwitchedOffIsNeitherOfferedNorOpened)
{
    Garage();
    CoinStore* store = CoinStore::Existing();
    ASSERT_NE(store, nullptr);
    store->m_StoreEnabled = false;
    // The scene has already woken with the store on, so Awake is run again to apply the changed
    // setting.
    store->Awake(); // as it wakes with the setting off
    SceneController* sc = SceneController::Existing();
    sc->ToggleScreenEditor("MainMenu");
    EXPECT_FALSE(Shown("Menus/MainMenu/Sidebar/Buttons/StoreButton"));
    sc->OpenStore();
    EXPECT_EQ(sc->m_CurrentScreenName, "MainMenu");
    // Switches the screen directly, past the refusal of OpenStore, to see what the store shows if
    // it is reached all the same.
    sc->ToggleScreenEditor("Store");
    EXPECT_TRUE(Shown("Menus/Store/Closed"));
    EXPECT_FALSE(Shown("Menus/Store/Offers"));
    // Without the buttons in between, this pair would buy the first pack, so the balance shows
    // that the store itself refuses.
    store->ChoosePack(0);
    store->ConfirmPack();
    EXPECT_EQ(Cash(), 0);
}

// Loads the scene twice, because the stored values are changed between the two and the showcase
// has to pick them up on a fresh start.
TEST_F(GarageTest, TheMainMenuShowsTheTrainerToANewPlayerThenTheStoredChoice)
{
    EXPECT_TRUE(SceneManager::LoadSceneNow("GamePlay").IsOk());
    Seconds(0.1f);
    auto* showcase = At("Showroom/MenuShowcase")->GetComponent<MainMenuLiveController>();
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->ShownPlane(), "ZI80");
    // A tutorial record makes the player no longer new, and the stored plane gives the showcase
    // something other than the trainer to show. Both must be in place before the second load.
    PlayerPrefs::SetInt("UserTutorialDataLength", 1);
    PlayerPrefs::SetString("currentSelectedPlane", "Pelican SP");
    World::Clear();
    EXPECT_TRUE(SceneManager::LoadSceneNow("GamePlay").IsOk());
    Seconds(0.1f);
    // Looked up again, since the pointer from the first load belongs to the world just cleared.
    showcase = At("Showroom/MenuShowcase")->GetComponent<MainMenuLiveController>();
    EXPECT_EQ(showcase->ShownPlane(), "Pelican SP");
    // One child means that a single model stands there, with none left beside it.
    EXPECT_EQ(At("Showroom/MenuShowcase")->transform()->childCount(), 1);
}
} // namespace
} // namespace sky::test
