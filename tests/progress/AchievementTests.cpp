// Achievements and the rank: the ten milestones reached by the levels that reach them, claimed
// for their coins once and only once reached, the panel's layout of each state, and the rank
// record that is kept but never raised.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/AchievementController.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"
#include "support/FreshStore.h"

namespace sky::test
{
namespace
{
// Runs the achievement code against a fresh preferences store, which is the state that its parts
// share. Unlocking and claiming are kept as preferences under numbered keys, so a test can reach a
// state through the static calls or by writing a key itself. Panel() builds the inactive panel
// with its entries and writes the first-run preferences. Switching the panel on then lays out each
// entry from what is stored, and claims add to the same cash balance that the saved game loads.
class AchievementTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        World::Clear();
        m_Store.emplace("skyward-achievements");
    }
    void TearDown() override
    {
        // Objects go first, while the store they may still use is open. Only then is the store
        // released.
        World::Clear();
        m_Store.reset();
    }
    // The panel with ten entries as the main menu has it (switched off), and each entry's parts.
    AchievementController* Panel()
    {
        GameObject* p = GameObject::Create("Achievements");
        // The panel is kept inactive while it is built, so it is not laid out until a test has
        // prepared the stored states and switches it on.
        p->SetActive(false);
        delivered = GameObject::Create("Delivered");
        delivered->SetActive(false);
        delivered->transform()->SetParent(p->transform());
        GameObject* value = GameObject::Create("Value");
        value->transform()->SetParent(delivered->transform());
        entries.clear();
        std::vector<Ref<AnAchievement>> list;
        for (int i = 0; i < AchievementController::kCount; ++i)
        {
            GameObject* e = GameObject::Create("Achievement_" + std::to_string(i));
            e->transform()->SetParent(p->transform());
            AnAchievement* a = e->AddComponent<AnAchievement>();
            a->Pref_Index = i;
            a->Sr_No = i + 1;
            // Every entry gets a different reward, so a wrong index shows in the cash: index 0
            // pays 100, index 1 pays 200 and index 9 pays 1000.
            a->RewardValue = 100 * (i + 1);
            auto part = [&](const char* name) {
                GameObject* g = GameObject::Create(name);
                g->transform()->SetParent(e->transform());
                return g;
            };
            a->ClaimBtn = part("Claim")->AddComponent<Button>();
            a->ClaimShine = part("Shine");
            a->CompletedObj = part("Completed");
            a->ClaimedObj = part("Claimed");
            a->SrNoTxt = part("Number")->AddComponent<Text>();
            a->RewardValueTxt = part("Reward")->AddComponent<Text>();
            list.push_back(a);
            entries.push_back(a);
        }
        AchievementController* c = p->AddComponent<AchievementController>();
        c->Achievements = list;
        c->RewardDeliveredPanel = delivered;
        c->RewardDeliveredPanelValueTxt = value->AddComponent<Text>();
        // Called directly because the panel is still off. Claims can then be tried without showing
        // the panel.
        c->MakeAchievementPrefs();
        return c;
    }
    static int Cash() { return PlayerPrefs::GetInt(StaticVars::CashPrefs); }
    std::vector<AnAchievement*> entries;
    GameObject* delivered = nullptr;

private:
    std::optional<FreshStore> m_Store;
};
} // namespace

TEST(ToDualDigit, PadsOneDigitNumbersOnly)
{
    // Only numbers below 10 gain a leading zero; longer ones are neither padded nor cut.
    EXPECT_EQ(StaticVars::ToDualDigit(9), "09");
    EXPECT_EQ(StaticVars::ToDualDigit(0), "00");
    EXPECT_EQ(StaticVars::ToDualDigit(10), "10");
    EXPECT_EQ(StaticVars::ToDualDigit(123), "123");
}

TEST(AchievementLevels, OnlyTheOddLevelsOneToNineteenReachOne)
{
    for (int levelID = -1; levelID <= 22; ++levelID)
    {
        // Level 1 gives index 0, level 7 gives 3 and level 19 gives 9. Even levels and those
        // outside 1 to 19 give -1, which stands for no achievement. The loop runs past both ends
        // to cover this.
        int expected = levelID >= 1 && levelID <= 19 && levelID % 2 == 1 ? (levelID - 1) / 2 : -1;
        EXPECT_EQ(AchievementController::IndexForLevel(levelID), expected) << levelID;
    }
}

TEST_F(AchievementTest, TheFirstRunWritesEveryEntryUnreachedAndUnclaimedOnce)
{
    AchievementController::MakeAchievementPrefs(10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_TRUE(PlayerPrefs::HasKey(StaticVars::AchievementPrefs + std::to_string(i)));
        EXPECT_TRUE(PlayerPrefs::HasKey(StaticVars::AchievementClaimedPrefs + std::to_string(i)));
    }
    AchievementController::UnlockAchievementNo(4);
    // Writing the first-run values must skip keys that are already there, or every later start
    // would wipe the player's progress.
    AchievementController::MakeAchievementPrefs(10);
    EXPECT_TRUE(AchievementController::IsReached(4)) << "a second first run changes nothing";
}

TEST_F(AchievementTest, AClaimPaysOnlyWhenReachedAndOnlyOnce)
{
    AchievementController* c = Panel();
    EXPECT_FALSE(c->OnClaimPressed(0)) << "not reached";
    EXPECT_EQ(Cash(), 0);
    // Completing the level that reaches it twice reaches it once.
    AchievementController::UnlockAchievementNo(AchievementController::IndexForLevel(1));
    // A level can be completed again, so unlocking has to be repeatable without giving a second
    // reward.
    AchievementController::UnlockAchievementNo(AchievementController::IndexForLevel(1));
    EXPECT_TRUE(AchievementController::IsReached(0));
    EXPECT_FALSE(AchievementController::IsReached(1));
    EXPECT_TRUE(c->OnClaimPressed(0));
    EXPECT_EQ(Cash(), 100);
    EXPECT_TRUE(AchievementController::IsClaimed(0));
    EXPECT_TRUE(delivered->activeSelf());
    EXPECT_EQ(c->RewardDeliveredPanelValueTxt->text(), "100");
    EXPECT_FALSE(c->OnClaimPressed(0)) << "paid once";
    // An index beyond the ten entries is refused like any other claim that cannot be paid, and the
    // balance stays at 100.
    EXPECT_FALSE(c->OnClaimPressed(42));
    EXPECT_EQ(Cash(), 100);
    c->OnRewardThanksPressed();
    EXPECT_FALSE(delivered->activeSelf());
    // The new balance is what a purchase sees.
    PersistenGameData* saved = GameObject::Create("Saved")->AddComponent<PersistenGameData>();
    // This object is created after the claim and reads the store, so finding 100 shows that the
    // reward was written there and not just held by the panel.
    saved->EnsureLoaded();
    EXPECT_EQ(saved->m_PlayerCash, 100);
}

TEST_F(AchievementTest, ThePanelShowsEachEntryAsItStands)
{
    AchievementController* c = Panel();
    AchievementController::UnlockAchievementNo(1);
    AchievementController::UnlockAchievementNo(2);
    // Writing the key marks entry 2 as claimed without paying its 300. That is why the balance
    // after the button press below is exactly 200.
    PlayerPrefs::SetInt(StaticVars::AchievementClaimedPrefs + "2", 1);
    c->gameObject()->SetActive(true);
    AnAchievement* locked = entries[0];
    AnAchievement* claimable = entries[1];
    AnAchievement* claimed = entries[2];
    EXPECT_EQ(locked->SrNoTxt->text(), "01");
    EXPECT_EQ(entries[9]->SrNoTxt->text(), "10");
    EXPECT_EQ(claimable->RewardValueTxt->text(), "200");
    // The three states differ in their parts. An unreached entry shows a dead button, a reached
    // one has a live button with the shine and the completed mark, and a claimed one swaps the
    // button for the claimed mark.
    EXPECT_FALSE(locked->ClaimBtn->interactable());
    EXPECT_FALSE(locked->ClaimShine->activeSelf());
    EXPECT_FALSE(locked->CompletedObj->activeSelf());
    EXPECT_TRUE(claimable->CompletedObj->activeSelf());
    EXPECT_TRUE(claimable->ClaimBtn->interactable());
    EXPECT_TRUE(claimable->ClaimShine->activeSelf());
    EXPECT_FALSE(claimable->ClaimedObj->activeSelf());
    EXPECT_FALSE(claimed->ClaimBtn->gameObject()->activeSelf());
    EXPECT_FALSE(claimed->ClaimShine->activeSelf());
    EXPECT_TRUE(claimed->ClaimedObj->activeSelf());
    // The claim button pays its own entry, and the entry turns into the claimed state.
    EXPECT_TRUE(claimable->ClaimBtn->Press());
    EXPECT_EQ(Cash(), 200);
    EXPECT_FALSE(claimable->ClaimBtn->gameObject()->activeSelf());
    EXPECT_TRUE(claimable->ClaimedObj->activeSelf());
}

TEST_F(AchievementTest, TheRankIsKeptAndSavedButNeverRaised)
{
    PersistenGameData* saved = GameObject::Create("Saved")->AddComponent<PersistenGameData>();
    // The default has to be set before EnsureLoaded(), which takes it over when the store holds no
    // rank.
    saved->m_DefaultRank = "Cadet";
    saved->EnsureLoaded();
    EXPECT_EQ(saved->CurrentRank(), "Cadet");
    saved->AddNewCompletedMission(MissionPlayerData("ValleyRun"));
    EXPECT_EQ(PlayerPrefs::GetString("PlayerRank"), "Cadet");
    // Completing a mission saves the rank but moves neither the rank number nor the progress
    // value.
    EXPECT_EQ(saved->GetCurrentRankNumber(), 0);
    EXPECT_EQ(saved->CalculatePlayerCurrentRankProgreess(), 1);
}

TEST_F(AchievementTest, ARankPageCopiesItsCardsOntoTheirAnchors)
{
    GameObject* page = GameObject::Create("Page");
    RankPanelUI* r = page->AddComponent<RankPanelUI>();
    GameObject* locked = GameObject::Create("Locked");
    locked->SetActive(false);
    r->LockedPanel = locked;
    // Four cards but a single anchor, so the two limits can be told apart: index 3 has a card
    // without an anchor and is still created, while 4 and -1 have no card and give null.
    for (int i = 0; i < 4; ++i)
        r->Templates.push_back(GameObject::Create("Card" + std::to_string(i)));
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform()->SetPosition(Vector3(5, 6, 7));
    r->m_MissionPositions.push_back(anchor->transform());
    // The argument is the locked state, so true shows the locked panel and false hides it.
    r->LockUnlock(true);
    EXPECT_TRUE(locked->activeSelf());
    r->LockUnlock(false);
    EXPECT_FALSE(locked->activeSelf());
    GameObject* card = r->InstantiateOnPosition(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->transform()->parent(), page->transform());
    EXPECT_EQ(card->transform()->position(), Vector3(5, 6, 7));
    EXPECT_TRUE(r->InstantiateOnPosition(3)) << "a card with no anchor stays at the page";
    EXPECT_FALSE(r->InstantiateOnPosition(4));
    EXPECT_FALSE(r->InstantiateOnPosition(-1));
}
} // namespace sky::test
