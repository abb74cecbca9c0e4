#pragma once
// Achievements: ten milestones tied to completing levels. Completing a level with levelID 1,
// 3, 5, ... 19 reaches achievement 0, 1, 2, ... 9 ("AchievementPrefs" + n = 1, for good); a
// reached achievement can be claimed once for its coins ("AchievementClaimedPrefs" + n = 1).
// The panel (AchievementController, opened from the main menu) lists the ten entries with
// their number, title, line and reward; an entry not reached has its claim button switched
// off, a reached one shows its completed mark and, until claimed, an active claim button with
// its shine; a claimed one shows its claimed mark.
//
// Lifecycle: AnAchievement is a behaviour per entry of the panel; AchievementController is a
// BehaviourSingleton on the panel (claimed on creation, so it is found while the panel is
// hidden) and lays the entries out each time the panel is switched on. The reaching and the
// first-run keys are static: the result screen uses them with or without the panel.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Button;
class Text;

class StaticVars
{
public:
    static inline const std::string CashPrefs = "PlayerCash";
    static inline const std::string AchievementPrefs = "AchievementPrefs";
    static inline const std::string AchievementClaimedPrefs = "AchievementClaimedPrefs";
    // x in decimal, with a leading "0" up to 9: 09, 10.
    static std::string ToDualDigit(int x);
};

// A highlight that sweeps to and fro over a claim button while it is switched on.
class ButtonShine : public Behaviour
{
public:
    SKY_COMPONENT(ButtonShine)
    float Speed = 1.2f;
    void Visit(FieldVisitor& v) override { SKY_FIELD(v, Speed); }
    void Update() override;

private:
    float m_Time = 0;
};

class AnAchievement : public Behaviour
{
public:
    SKY_COMPONENT(AnAchievement)
    // Keys of the text table.
    std::string Title;
    std::string Sub_Title;
    int Sr_No = 0;
    int Pref_Index = 0;
    int RewardValue = 0;
    Ref<Button> ClaimBtn;
    // The claim button's shine (an object under it, switched on and off).
    Ref<GameObject> ClaimShine;
    Ref<Text> SrNoTxt;
    Ref<Text> TitleTxt;
    Ref<Text> Sub_TitleTxt;
    Ref<Text> RewardValueTxt;
    Ref<GameObject> CompletedObj;
    Ref<GameObject> ClaimedObj;

    void Visit(FieldVisitor& v) override;
    // Lays the entry out from the saved keys.
    void Show();
};

class AchievementController : public BehaviourSingleton<AchievementController>
{
public:
    SKY_COMPONENT(AchievementController)
    static constexpr int kCount = 10;

    Ref<GameObject> RewardDeliveredPanel;
    Ref<Text> RewardDeliveredPanelValueTxt;
    std::vector<Ref<AnAchievement>> Achievements;
    int totalAchievements = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    // First-run keys for the panel's entries.
    void MakeAchievementPrefs();
    // Pays entry `achievement_index`'s reward, once, if it is reached; false otherwise.
    bool OnClaimPressed(int achievement_index);
    void OnRewardThanksPressed();
    // The panel's close button.
    void ClosePanel();
    void ShowEntries();

    // The first-run keys: when "AchievementPrefs0" is absent, every entry reached 0, claimed 0.
    static void MakeAchievementPrefs(int total);
    static void UnlockAchievementNo(int index);
    static bool IsReached(int index);
    static bool IsClaimed(int index);
    // The achievement a completed level's levelID reaches (1, 3, ... 19 give 0 .. 9), or -1.
    static int IndexForLevel(int levelID);
};

// A rank page of the level screen: its lock and its mission cards. No play-time rule raises
// the rank; the rank itself is the saved "PlayerRank" (PersistenGameData).
class RankPanelUI : public Behaviour
{
public:
    SKY_COMPONENT(RankPanelUI)
    Ref<GameObject> LockedPanel;
    // Horizontal, landscape, landscape 2, horizontal 2.
    std::vector<Ref<GameObject>> Templates;
    std::vector<Ref<Transform>> m_MissionPositions;

    void Visit(FieldVisitor& v) override;
    void LockUnlock(bool isLocked);
    // Template n (0 .. 3) copied under the page at anchor n; null for any other n.
    GameObject* InstantiateOnPosition(int n);
};
} // namespace sky
