// The screen flow's rules: the order of screens, the back button and the store, the loading
// cover's waits and when an interstitial is asked for; the mode and level screens built from
// the saved counters.
#include "MenuTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/FakeLoading.h"
#include "menus/LevelSelectionController.h"
#include "menus/ModesController.h"
#include "menus/SceneController.h"
#include "menus/SceneControllerHelper.h"
#include "missions/MissionsManager.h"
#include "progress/PersistenGameData.h"

namespace sky::test
{
namespace
{
// The position here is the screen's index in the flow: MainMenu is 0, LevelSelection 2 and Store
// 5. NextScreen follows this order, so the tests on wrapping and on the cancelled wait depend on
// it. Each name is also the name of the object that Shown looks up.
const char* const kNames[] = {"MainMenu", "ModeSelection", "LevelSelection", "PlaneSelection", "GamePlay", "Store"};

class ScreenFlowTest : public MenuTest
{
protected:
    // A screen flow over the six screens, each one object; it opens `required` (none: the
    // main menu) as the reloaded main scene would.
    SceneController* Flow(const std::string& required = "")
    {
        // The request is stored in the helper before the controller exists, and must be there by
        // the time ChooseFirstScreen runs.
        if (!required.empty())
            SceneControllerHelper::Get()->SetRequiredScreen(required);
        GameObject* cover = GameObject::Create("Loading");
        cover->SetActive(false);
        GameObject* host = GameObject::Create("SceneController");
        // The host stays inactive until the screens, cover and back button are in place, so the
        // controller is not switched on with an empty list.
        host->SetActive(false);
        SceneController* sc = host->AddComponent<SceneController>();
        for (const char* n : kNames)
        {
            GameObject* g = GameObject::Create(n);
            g->SetActive(false);
            sc->m_Screens.push_back({n, {Ref<GameObject>(g)}, {}});
        }
        sc->m_Loading = cover;
        sc->m_BackButton = GameObject::Create("BackButton");
        host->SetActive(true);
        sc->ChooseFirstScreen();
        return sc;
    }
    static bool Shown(const std::string& name)
    {
        // An object that does not exist counts as not shown. activeSelf is the object's own
        // switch, which is enough here because the screens have no parent.
        GameObject* g = GameObject::Find(name);
        return g && g->activeSelf();
    }
};

TEST_F(ScreenFlowTest, ThePlainStartOpensTheMainMenuWithoutBackButtonOrCover)
{
    SceneController* sc = Flow();
    EXPECT_EQ(sc->m_CurrentScreenName, "MainMenu");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(sc->m_BackButton->activeSelf());
    EXPECT_FALSE(sc->m_Loading->activeSelf());
}

TEST_F(ScreenFlowTest, NextWrapsAtTheEndAndBackStopsAtTheStart)
{
    SceneController* sc = Flow("Store");
    sc->NextScreen();
    EXPECT_EQ(sc->m_CurrentScreenName, "MainMenu") << "past the last screen comes the first";
    // The indices are set by hand to put the flow into an exact state without walking through the
    // screens and their waits.
    sc->m_CurrentIndex = 0;
    sc->PreviousScreen();
    EXPECT_EQ(sc->m_CurrentScreenName, "MainMenu") << "back from the first screen stays there";
    // -1 means that no earlier screen is recorded. Index 2 is LevelSelection, so ending on the
    // main menu shows the fallback at work, and the last check makes sure that -1 did not become
    // the current index.
    sc->m_PreviousIndex = -1;
    sc->m_CurrentIndex = 2;
    sc->PreviousScreen();
    EXPECT_EQ(sc->m_CurrentScreenName, "MainMenu") << "nowhere recorded to go back to: the main menu";
    EXPECT_GE(sc->m_CurrentIndex, 0);
}

TEST_F(ScreenFlowTest, TheStoreReturnsToTheScreenItWasOpenedFrom)
{
    SceneController* sc = Flow("LevelSelection");
    // Three seconds outlast the 2.5 second cover, so each step starts from a settled screen.
    Seconds(3);
    sc->OpenStore();
    Seconds(3);
    EXPECT_TRUE(Shown("Store"));
    EXPECT_FALSE(Shown("LevelSelection"));
    sc->PreviousScreen();
    Seconds(3);
    EXPECT_EQ(sc->m_CurrentScreenName, "LevelSelection");
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("Store"));
}

TEST_F(ScreenFlowTest, TheCoverWaitsAndTheAdvertsFollowHowThePlayerArrived)
{
    struct Case
    {
        const char* screen;
        bool restarted, next, rewardedAd, fromSplash;
        // 0 means shown at once without the cover, and 2.5 means hidden behind the cover for that
        // time. With -1 the cover comes up and goes away as usual, but the screen's object stays
        // off.
        float shownAfter; // seconds; -1: the flow does not switch it on
        bool advert;
    };
    // clang-format off
    const Case cases[] = {
        {"ModeSelection",  true,  false, false, false,  0.0f, false},
        {"ModeSelection",  false, false, false, false,  2.5f, false},
        {"ModeSelection",  false, true,  false, false,  0.0f, false},
        {"LevelSelection", false, true,  false, false,  2.5f, true},
        {"LevelSelection", false, false, true,  false,  2.5f, false},
        {"PlaneSelection", false, false, false, false,  2.5f, true},
        {"PlaneSelection", true,  false, false, false, -1.0f, false},
        {"Store",          false, false, false, true,   2.5f, false},
        {"GamePlay",       false, false, false, false,  0.0f, false},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // Reset also clears the world. Without that, Shown could find a screen of the same name
        // from the case before, and the advert count would include earlier requests.
        Reset();
        StaticVariables::RestartedFromGamePlay = c.restarted;
        StaticVariables::NextFromGamePlay = c.next;
        StaticVariables::RewardedAdInProcess = c.rewardedAd;
        // Written in each case, 0 included, because Reset leaves the saved game alone and a 1
        // would stay for the cases that follow.
        PlayerPrefs::SetInt(StaticVariables::ComeFromSplash, c.fromSplash ? 1 : 0);
        SceneController* sc = Flow(c.screen);
        std::string what = std::string(c.screen) + (c.restarted ? " after a restart" : "") +
                           (c.next ? " after next" : "") + (c.rewardedAd ? " during a video" : "");
        EXPECT_EQ(sc->m_CurrentScreenName, c.screen) << what;
        if (c.shownAfter == 0)
        {
            EXPECT_TRUE(Shown(c.screen)) << what;
            EXPECT_FALSE(sc->m_Loading->activeSelf()) << what;
        }
        else
        {
            EXPECT_FALSE(Shown(c.screen)) << what;
            EXPECT_TRUE(sc->m_Loading->activeSelf()) << what << ": the cover is up";
            // 2.4 s is 120 frames, just short of the 2.5 s wait, and the 0.2 s below adds 10 more
            // to reach 2.6 s. The change must therefore fall between the two checks, neither
            // earlier nor later.
            Seconds(2.4f);
            EXPECT_FALSE(Shown(c.screen)) << what;
            Seconds(0.2f);
            // A shownAfter of -1 expects false here, while the cover must be gone in either case.
            EXPECT_EQ(Shown(c.screen), c.shownAfter > 0) << what;
            EXPECT_FALSE(sc->m_Loading->activeSelf()) << what;
        }
        EXPECT_EQ(Ads::InterstitialRequests().size(), c.advert ? 1u : 0u) << what;
    }
}

TEST_F(ScreenFlowTest, ALaterScreenChangeCancelsTheEarlierOnesWait)
{
    SceneController* sc = Flow("LevelSelection");
    Seconds(1);
    // One second into the level screen's wait. The three seconds that follow run to 4 s, past the
    // moment the old wait would have ended (2.5 s) and the end of the new one (3.5 s), so a wait
    // left running would show up.
    sc->NextScreen();
    Seconds(3);
    EXPECT_TRUE(Shown("PlaneSelection"));
    EXPECT_FALSE(Shown("LevelSelection")) << "the level screen's wait must not switch it on later";
}

TEST_F(ScreenFlowTest, TheFakeBarFillsOverItsTimeAndHidesItsPanel)
{
    GameObject* panel = GameObject::Create("Cover");
    // Inactive while the bar gets its panel and time, so that it starts with both set. The bar
    // sits on the very panel it hides.
    panel->SetActive(false);
    FakeLoading* bar = panel->AddComponent<FakeLoading>();
    bar->MyCanvas = panel;
    bar->timeToLoad = 2;
    panel->SetActive(true);
    EXPECT_FALSE(bar->Finished());
    // 95 frames, just under the two seconds; the 10 frames after it bring the time to 2.1 s.
    Seconds(1.9f);
    EXPECT_TRUE(panel->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(bar->Finished());
    EXPECT_FALSE(panel->activeSelf());
}

// The mode and level screens built from the saved counters.
class LevelScreenTest : public MenuTest
{
protected:
    // Direct pointers to the parts of one card, because the cards share part names and a search by
    // name could not tell them apart. They are valid only until the world is cleared.
    struct CardParts
    {
        LevelAttributes* card;
        GameObject *lock, *selected, *unlock, *once;
    };
    // A level screen of `count` Career cards, with its play button.
    LevelSelectionController* Screen(int count, std::vector<CardParts>& cards)
    {
        GameObject* host = GameObject::Create("LevelSelection");
        // Switching the host on is what builds the screen, so the cards, the play button and the
        // mode must be ready by then. For the same reason a test stores its counter and flags
        // before it calls Screen.
        host->SetActive(false);
        auto* ls = host->AddComponent<LevelSelectionController>();
        ls->PlayBtn = GameObject::Create("PlayLevelButton");
        for (int i = 0; i < count; ++i)
        {
            GameObject* g = GameObject::Create("Level_" + std::to_string(i));
            auto* c = g->AddComponent<LevelAttributes>();
            // levelID counts from 0 and is what ends up in StaticVariables::LevelId, while the
            // displayed number counts from 1. The name, such as "Mission0", is the key under which
            // the mission is selected and its completion recorded.
            c->levelID = i;
            c->displayLevelID = i + 1;
            c->Name = "Mission" + std::to_string(i);
            c->LevelBtn = g->AddComponent<Button>();
            CardParts p{c, nullptr, nullptr, nullptr, nullptr};
            auto part = [&](const char* n) {
                GameObject* o = GameObject::Create(n);
                o->transform()->SetParent(g->transform(), false);
                return o;
            };
            p.lock = part("Lock");
            p.selected = part("Selected");
            p.unlock = part("Unlock");
            p.unlock->AddComponent<Button>();
            p.once = part("Once");
            p.once->AddComponent<Button>();
            c->LevelLock = p.lock;
            c->SelectedInd = p.selected;
            c->UnlockLevelBtn = p.unlock;
            c->PlayLevelOnceBtn = p.once;
            ls->LevelAttrData_Career.emplace_back(c);
            cards.push_back(p);
        }
        // The mode has to fit the list filled above and the LevelsPrefsCareer counter that the
        // tests store.
        StaticVariables::currentSelectedMode = Modes::Career;
        host->SetActive(true);
        return ls;
    }
};

TEST_F(LevelScreenTest, ANewPlayerHasTheFirstLevelOpenTheSecondToUnlockAndTheRestToPlayOnce)
{
    // The counter is a number of open levels, not an index: 1 opens card 0 alone, and the newest
    // open card is always the counter minus one.
    PlayerPrefs::SetInt("LevelsPrefsCareer", 1);
    std::vector<CardParts> c;
    LevelSelectionController* ls = Screen(4, c);
    EXPECT_FALSE(c[0].lock->activeSelf());
    EXPECT_TRUE(c[0].selected->activeSelf());
    EXPECT_TRUE(c[1].lock->activeSelf());
    EXPECT_TRUE(c[1].unlock->activeSelf());
    EXPECT_FALSE(c[1].once->activeSelf());
    for (int i : {2, 3})
    {
        EXPECT_TRUE(c[i].lock->activeSelf()) << i;
        EXPECT_TRUE(c[i].once->activeSelf()) << i;
        EXPECT_FALSE(c[i].unlock->activeSelf()) << i;
    }
    EXPECT_EQ(StaticVariables::LevelId, 0);
    EXPECT_TRUE(ls->PlayBtn->activeSelf());
    // The first locked card asks for the unlock video; the later ones do nothing themselves.
    c[1].card->LevelBtn->onClick.Invoke();
    // Stops the test if there is no request, since the next line reads the first one.
    ASSERT_EQ(RewardedAdsController::Requests().size(), 1u);
    EXPECT_EQ(RewardedAdsController::Requests()[0], RewardAdType::UnlockLevel);
    // Checked through the listener count, because invoking a button without listeners would prove
    // nothing about why no request came.
    EXPECT_EQ(c[3].card->LevelBtn->onClick.ListenerCount(), 0u);
    // The play-once video selects its level, which hides the play button.
    c[3].once->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(RewardedAdsController::Requests().back(), RewardAdType::PlayLevelOnce);
    EXPECT_EQ(StaticVariables::LevelId, 3);
    EXPECT_FALSE(ls->PlayBtn->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsPrefsCareer"), 1) << "no video was watched: nothing unlocked";
}

TEST_F(LevelScreenTest, ACounterAtTheLevelCountOrDamagedStillGivesAWorkingScreen)
{
    struct Case
    {
        int stored;
        int open; // cards without a lock
    };
    // The counter is held between 1 and the number of cards: 0 and -7 still open the first card,
    // and 99 opens three, the same as 3. Without the limits, the index of the newest card could be
    // -1 or 98.
    for (Case k : {Case{3, 3}, Case{0, 1}, Case{-7, 1}, Case{99, 3}})
    {
        Reset();
        PlayerPrefs::SetInt("LevelsPrefsCareer", k.stored);
        std::vector<CardParts> c;
        LevelSelectionController* ls = Screen(3, c);
        int open = 0;
        // Adds 1 for each card whose lock is switched off.
        for (const CardParts& p : c)
            open += !p.lock->activeSelf();
        EXPECT_EQ(open, k.open) << "counter " << k.stored;
        EXPECT_EQ(ls->currentUnlockedLevel, k.open - 1) << "counter " << k.stored;
        EXPECT_TRUE(c[static_cast<size_t>(k.open - 1)].selected->activeSelf()) << "counter " << k.stored;
        EXPECT_TRUE(ls->PlayBtn->activeSelf()) << "counter " << k.stored;
    }
}

TEST_F(LevelScreenTest, AfterARestartTheScreenDoesNotSelectTheNewestLevel)
{
    PlayerPrefs::SetInt("LevelsPrefsCareer", 3);
    // Set before the screen is built, as it decides whether the newest level is selected. With a
    // counter of 3 that would be index 2, so LevelId staying at 0 shows that the selection was
    // skipped.
    StaticVariables::RestartedFromGamePlay = true;
    StaticVariables::LevelId = 0;
    std::vector<CardParts> c;
    LevelSelectionController* ls = Screen(3, c);
    EXPECT_EQ(StaticVariables::LevelId, 0);
    // Nothing is selected until the player picks a card, so code that reads CurrentLevelData after
    // a restart must expect it to be empty.
    EXPECT_FALSE(ls->CurrentLevelData);
    ls->SelectLevel(1);
    EXPECT_EQ(StaticVariables::LevelId, 1);
    EXPECT_TRUE(c[1].selected->activeSelf());
    EXPECT_FALSE(c[2].selected->activeSelf());
}

// The flag the result screen reads: a mission completed before only counts its coins again;
// the rank bar moves for a first completion.
TEST_F(LevelScreenTest, ALevelCompletedBeforeIsMarkedSoTheRankBarMovesOnlyOnce)
{
    PlayerPrefs::SetInt("LevelsPrefsCareer", 3);
    // Must exist before SelectLevel, which passes the card's mission name and its completed mark
    // to it.
    MissionsManager* mm = GameObject::Create("MissionsManager")->AddComponent<MissionsManager>();
    // The saved data is loaded before the entry is added by hand, so that the entry goes on top of
    // the loaded state.
    PersistenGameData::Instance()->EnsureLoaded();
    // An empty record is enough: having an entry under the mission's name is what marks it as
    // completed. Mission0 has none, which gives the opposite result below.
    PersistenGameData::Instance()->m_PlayerMissionsDataDict["Mission1"] = MissionPlayerData{};
    std::vector<CardParts> c;
    LevelSelectionController* ls = Screen(3, c);
    ls->SelectLevel(0);
    EXPECT_EQ(mm->m_SelectedMission, "Mission0");
    EXPECT_FALSE(mm->m_MissionWasPlayedAlready) << "never completed";
    ls->SelectLevel(1);
    EXPECT_TRUE(mm->m_MissionWasPlayedAlready) << "completed before";
}

TEST_F(LevelScreenTest, PlayedLevelsOfAModeAndItsLabel)
{
    struct Case
    {
        // The newest open level does not count as played, so 5 of 6 gives 4. Once the counter
        // reaches the total, all levels count: 6 of 6 gives 6, and 5 played of 6 is never shown. A
        // counter of 0 gives 0, not -1.
        int stored, total, played;
    };
    // clang-format off
    const Case cases[] = {{1, 6, 0}, {2, 6, 1}, {5, 6, 4}, {6, 6, 6}, {3, 3, 3}, {0, 3, 0}};
    // clang-format on
    GameObject* g = GameObject::Create("Mode_Career");
    Mode* m = g->AddComponent<Mode>();
    m->ModeType = Modes::Career;
    m->ModeId = 2;
    m->progressionTxt = GameObject::Create("Label")->AddComponent<Text>();
    m->ModeProgressionSlider = GameObject::Create("Bar")->AddComponent<Slider>();
    for (const Case& c : cases)
    {
        PlayerPrefs::SetInt("LevelsPrefsCareer", c.stored);
        m->totalLevels = c.total;
        // The same Mode object is used for all the cases, so this call must work out the count,
        // label and bar afresh from the stored counter.
        m->GetLockState();
        EXPECT_EQ(m->playedLevels, c.played) << c.stored << " of " << c.total;
        EXPECT_EQ(m->progressionTxt->text(), std::to_string(c.played) + " / " + std::to_string(c.total));
        // The bar holds the number of played levels, not a fraction from 0 to 1.
        EXPECT_EQ(m->ModeProgressionSlider->value(), static_cast<float>(c.played));
    }
}
} // namespace
} // namespace sky::test
