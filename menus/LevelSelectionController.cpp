/*
 * Builds the card list of the selected mode, decides from a counter in PlayerPrefs which levels
 * are open, and hands the chosen level to the missions manager and StaticVariables. BuildScreen
 * wires the cards and normally selects the furthest open one, SelectLevel does the hand-over, and
 * PlayLevel moves to the next screen. The two ad paths end in UnlockLevel_Awarded, which raises
 * the counter, and PlayLevelOnce_Awarded, which leaves it alone. m_Current points at the shown
 * mode's list and must be set before a card is looked up by index.
 */
#include "menus/LevelSelectionController.h"

#include <algorithm>

#include "ads/RewardedAdsController.h"
#include "audio/AudioHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/PlaneSelection.h"
#include "menus/SceneController.h"
#include "menus/ScrollSnap.h"
#include "missions/MissionsManager.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
const char* const kSwipeInstShowedLevel = "SwipeInstShowedLevel";

bool IsCompleted(const std::string& name)
{
    PersistenGameData* saved = PersistenGameData::Existing();
    if (!saved)
        return false;
    saved->EnsureLoaded();
    return saved->m_PlayerMissionsDataDict.count(name) > 0;
}
} // namespace

void LevelSelectionController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, SwipeInstPanel);
    SKY_FIELD(v, PlayBtn);
    SKY_FIELD(v, m_MissionDescriptionPanel);
    SKY_FIELD(v, m_MissionDescriptionText);
    SKY_FIELD(v, RankImg);
    SKY_FIELD(v, m_ModeTitleText);
    SKY_FIELD(v, LevelScrollSnap_Tutorial);
    SKY_FIELD(v, LevelScrollSnap_Cargo);
    SKY_FIELD(v, LevelScrollSnap_Rescue);
    SKY_FIELD(v, LevelScrollSnap_Career);
    SKY_FIELD(v, LevelScrollSnap_FreeFlight);
    SKY_FIELD(v, LevelAttrData_Tutorial);
    SKY_FIELD(v, LevelAttrData_Cargo);
    SKY_FIELD(v, LevelAttrData_Rescue);
    SKY_FIELD(v, LevelAttrData_Career);
    SKY_FIELD(v, LevelAttrData_FreeFlight);
}

// Returned by reference because m_Current keeps its address. A value outside the first four cases
// gives the free flight list, as in ListOf.
std::vector<Ref<LevelAttributes>>& LevelSelectionController::LevelsOf(Modes mode)
{
    switch (mode)
    {
    case Modes::Tutorial: return LevelAttrData_Tutorial;
    case Modes::Cargo: return LevelAttrData_Cargo;
    case Modes::Rescue: return LevelAttrData_Rescue;
    case Modes::Career: return LevelAttrData_Career;
    default: return LevelAttrData_FreeFlight;
    }
}

ScrollSnap* LevelSelectionController::ListOf(Modes mode)
{
    switch (mode)
    {
    case Modes::Tutorial: return LevelScrollSnap_Tutorial.Get();
    case Modes::Cargo: return LevelScrollSnap_Cargo.Get();
    case Modes::Rescue: return LevelScrollSnap_Rescue.Get();
    case Modes::Career: return LevelScrollSnap_Career.Get();
    default: return LevelScrollSnap_FreeFlight.Get();
    }
}

// Searches the modes in their order and stops at the first card of that name; on false, mode and
// card keep the caller's values.
bool LevelSelectionController::FindLevel(const std::string& missionName, Modes& mode, LevelAttributes*& card)
{
    for (int m = 0; m < kModeCount; ++m)
        for (const Ref<LevelAttributes>& r : LevelsOf(static_cast<Modes>(m)))
            if (LevelAttributes* c = r.Get(); c && c->Name == missionName)
            {
                mode = static_cast<Modes>(m);
                card = c;
                return true;
            }
    return false;
}

// Null for an index outside the list, for an empty slot, and before m_Current is set; callers test
// for it.
LevelAttributes* LevelSelectionController::CardAt(int levelID)
{
    if (!m_Current || levelID < 0 || levelID >= static_cast<int>(m_Current->size()))
        return nullptr;
    return (*m_Current)[static_cast<size_t>(levelID)].Get();
}

void LevelSelectionController::OnEnable()
{
    BuildScreen();
    // Start labels the cards the first time; later activations do it here, so the texts follow a
    // language changed in between.
    if (FromSecondEnable)
        LabelCards();
}

void LevelSelectionController::Start()
{
    if (!PlayerPrefs::HasKey(kSwipeInstShowedLevel))
    {
        SetActiveIf(SwipeInstPanel, true);
        // Kept in the preferences, so the panel is not shown again on later runs.
        PlayerPrefs::SetInt(kSwipeInstShowedLevel, 1);
    }
    LabelCards();
    FromSecondEnable = true;
}

void LevelSelectionController::BuildScreen()
{
    // Checked before the mode picks a list and a preferences key; anything out of range is shown
    // as Tutorial.
    Modes mode = StaticVariables::currentSelectedMode;
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) >= kModeCount)
        mode = Modes::Tutorial;
    for (int m = 0; m < kModeCount; ++m)
        if (ScrollSnap* list = ListOf(static_cast<Modes>(m)))
            list->gameObject()->SetActive(false);
    m_Current = &LevelsOf(mode);
    const int count = static_cast<int>(m_Current->size());
    StaticVariables::currentModeTotalLevels = count;
    const std::string& key = StaticVariables::LevelsPrefsOf(mode);
    int stored = PlayerPrefs::GetInt(key, 1);
    // A damaged counter (0, negative, past the list, or not a number) opens what it can and
    // says so, rather than locking every card or pointing past the list.
    if (count > 0 && (stored < 1 || stored > count))
    {
        // With 10 cards a stored 12 becomes 10 and a stored -2 becomes 1; the preference itself is
        // not rewritten. An empty list skips this, as clamp needs its lower bound not above its
        // upper one.
        int fixed = std::clamp(stored, 1, count);
        Debug::LogWarning("level screen: the saved " + key + " is " + std::to_string(stored) + ", outside 1.." +
                          std::to_string(count) + "; showing " + std::to_string(fixed) + " open");
        stored = fixed;
    }
    // The counter is one-based and the cards zero-based: a stored 3 opens cards 0 to 2, offers
    // card 3 for unlocking and leaves card 4 onwards to single plays.
    currentUnlockedLevel = stored - 1;
    if (ScrollSnap* list = ListOf(mode))
        list->gameObject()->SetActive(true);
    if (Text* title = m_ModeTitleText.Get())
        title->SetText(Texts::Get(std::string("Mode.") + EnumName(mode)));

    for (int i = 0; i < count; ++i)
    {
        LevelAttributes* card = (*m_Current)[static_cast<size_t>(i)].Get();
        if (!card)
            continue;
        // Everything is reset first because BuildScreen runs again on each activation and after an
        // unlock; listeners left in place would pile up.
        SetActiveIf(card->LevelLock, false);
        SetActiveIf(card->SelectedInd, false);
        SetActiveIf(card->UnlockLevelBtn, false);
        SetActiveIf(card->PlayLevelOnceBtn, false);
        Button* button = card->LevelBtn.Get();
        if (button)
            button->onClick.RemoveAllListeners();
        if (i == currentUnlockedLevel)
            SetActiveIf(card->SelectedInd, true);
        if (i <= currentUnlockedLevel)
        {
            if (button)
            {
                ForceAllButtons::AddClick(*button);
                button->onClick.AddListener([this, i] { SelectLevel(i); });
            }
        }
        else if (i == currentUnlockedLevel + 1)
        {
            // Only the first locked card offers an unlock, because an unlock raises the counter by
            // one.
            SetActiveIf(card->LevelLock, true);
            SetActiveIf(card->UnlockLevelBtn, true);
            if (button)
            {
                ForceAllButtons::AddClick(*button);
                button->onClick.AddListener([this, i] { Show_UnlockLevel_RewardedAd(i); });
            }
        }
        else
        {
            // The card's own button gets no listener here; only the small play-once button acts.
            SetActiveIf(card->LevelLock, true);
            SetActiveIf(card->PlayLevelOnceBtn, true);
        }
        // The small buttons on a locked card are wired here too, with the card's own index.
        if (GameObject* g = card->UnlockLevelBtn.Get())
            if (Button* b = g->GetComponent<Button>())
            {
                b->onClick.RemoveAllListeners();
                ForceAllButtons::AddClick(*b);
                b->onClick.AddListener([this, i] { Show_UnlockLevel_RewardedAd(i); });
            }
        if (GameObject* g = card->PlayLevelOnceBtn.Get())
            if (Button* b = g->GetComponent<Button>())
            {
                b->onClick.RemoveAllListeners();
                ForceAllButtons::AddClick(*b);
                b->onClick.AddListener([this, i] { Show_PlayLevelOnce_RewardedAd(i); });
            }
    }
    // After a restart from the flight the selection is left as it is.
    if (!StaticVariables::RestartedFromGamePlay && count > 0)
        SelectLevel(currentUnlockedLevel);
}

// Covers all modes, not only the shown one. The catalogue's reward wins over the card's own, which
// is shown only when the mission is unknown.
void LevelSelectionController::LabelCards()
{
    MissionsManager* mm = MissionsManager::Existing();
    for (int m = 0; m < kModeCount; ++m)
        for (const Ref<LevelAttributes>& r : LevelsOf(static_cast<Modes>(m)))
        {
            LevelAttributes* card = r.Get();
            if (!card)
                continue;
            Mission* mission = mm ? mm->GetMission(card->Name) : nullptr;
            if (!mission)
                Debug::LogWarning("level screen: the card " + card->gameObject()->GetName() + " names the mission \"" +
                                  card->Name + "\", which is not in the catalogue");
            if (Text* t = card->RewardText.Get())
                t->SetText(std::to_string(mission ? mission->Reward : card->Reward));
            if (Text* t = card->TitleText.Get())
                t->SetText(Texts::Get(card->DisplayName));
            if (Text* t = card->NumberText.Get())
                t->SetText(Texts::Get("Level.Number") + std::to_string(card->displayLevelID));
        }
}

// The text is set only when it differs, and a card without a rank sprite leaves the previous image
// in place.
void LevelSelectionController::ShowDetails(LevelAttributes& card)
{
    std::string description = GetDescription(card.Name);
    m_Description = description;
    if (Text* t = m_MissionDescriptionText.Get(); t && t->text() != description)
        t->SetText(description);
    if (Image* rank = RankImg.Get(); rank && !card.RankSprite.empty())
        rank->SetSprite(card.RankSprite);
}

// levelID is the index in the current list and goes to LevelId, while MissionId takes the card's
// own levelID; nothing here makes the two agree. An invalid index returns before anything is
// changed, which keeps the last selection whole.
void LevelSelectionController::SelectLevel(int levelID)
{
    LevelAttributes* card = CardAt(levelID);
    if (!card)
    {
        Debug::LogWarning("level screen: no level " + std::to_string(levelID) + " in this mode");
        return;
    }
    CurrentLevelData = card;
    MissionsManager* mm = MissionsManager::Existing();
    Mission* mission = mm ? mm->GetMission(card->Name) : nullptr;
    RequiredPlanes = mission ? mission->RequiredPlanes : std::vector<std::string>{};
    for (const Ref<LevelAttributes>& r : *m_Current)
        if (LevelAttributes* c = r.Get())
            SetActiveIf(c->SelectedInd, c == card);
    if (ScrollSnap* list = ListOf(StaticVariables::currentSelectedMode))
        list->ShowItem(levelID);
    StaticVariables::LevelId = levelID;
    ShowDetails(*card);
    if (mm)
    {
        mm->m_SelectedMission = card->Name;
        // Completed before: the result screen then only counts the coins, and the rank bar
        // moves for a first completion alone.
        mm->m_MissionWasPlayedAlready = IsCompleted(card->Name);
    }
    StaticVariables::currentMissionName = card->Name;
    StaticVariables::MissionId = card->levelID;
    // With currentUnlockedLevel 2, level 2 shows the play button and level 4 hides it.
    SetActiveIf(PlayBtn, currentUnlockedLevel >= levelID);
}

void LevelSelectionController::PlayLevel()
{
    if (SceneController* sc = SceneController::Existing())
        sc->NextScreen();
    if (PlaneSelection* ps = PlaneSelection::Existing())
        ps->UpdatePlanesListForMission();
}

// The index is not needed, since UnlockLevel opens the next level in line. The flag is raised
// before the ad call, so code run by that call already sees it.
void LevelSelectionController::Show_UnlockLevel_RewardedAd(int /*index*/)
{
    StaticVariables::RewardedAdInProcess = true;
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::UnlockLevel);
    BuildScreen();
}

// The order matters: the counter is raised, BuildScreen reads it again and normally selects the
// level just opened, and only then does PlayLevel leave the screen. A counter of 3 becomes 4, so
// index 3 is played.
void LevelSelectionController::UnlockLevel_Awarded()
{
    Time::SetTimeScale(1);
    UnlockLevel();
    BuildScreen();
    PlayLevel();
}

// A missing counter counts as 1, so the first unlock stores 2.
void LevelSelectionController::UnlockLevel()
{
    const std::string& key = StaticVariables::LevelsPrefsOf(StaticVariables::currentSelectedMode);
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 1) + 1);
}

// The award mark is cleared before the ad, so an earlier trial does not count for this one.
// SelectLevel makes the card's mission the current one even though the level is locked.
void LevelSelectionController::Show_PlayLevelOnce_RewardedAd(int index)
{
    PlayerPrefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, 0);
    StaticVariables::RewardedAdInProcess = true;
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::PlayLevelOnce);
    SelectLevel(index);
}

void LevelSelectionController::PlayLevelOnce_Awarded()
{
    Time::SetTimeScale(1);
    PlayerPrefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, 1);
    PlayLevel();
}

// A lighter SelectLevel: it fills in the details and the manager's mission but leaves
// StaticVariables, CurrentLevelData and the play button alone. It can run before BuildScreen,
// hence the m_Current check. The mission is marked as played without looking at the saved game.
void LevelSelectionController::SelectInitialMission(int levelID)
{
    if (!m_Current)
        m_Current = &LevelsOf(StaticVariables::currentSelectedMode);
    LevelAttributes* card = CardAt(levelID);
    if (!card)
        return;
    ShowDetails(*card);
    if (MissionsManager* mm = MissionsManager::Existing())
    {
        mm->m_SelectedMission = card->Name;
        mm->m_MissionWasPlayedAlready = true;
    }
}

std::string LevelSelectionController::GetDescription(const std::string& name)
{
    MissionsManager* mm = MissionsManager::Existing();
    if (!mm)
        return Texts::Get("Level.NoDescription");
    Mission* m = mm->GetMission(name);
    return m ? Texts::Get(m->Description) : Texts::Get("Level.NoDescription");
}
} // namespace sky
