/*
 * Fills the mode screen from the saved game and turns clicks into a choice or an unlock.
 * BuildScreen does the whole layout: it picks the panel, writes the first lock values, lets each
 * Mode draw its own card, wires the buttons and places the highlight. SelectMode records the
 * choice and moves to the next screen. The unlock path runs through StaticVariables::ModeId, which
 * is set when the video is asked for and read again when the reward arrives.
 */
#include "menus/ModesController.h"

#include <algorithm>

#include "ads/RewardedAdsController.h"
#include "audio/AudioHelpers.h"
#include "engine/core/Texts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/SceneController.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Stored once the first build has written the lock values; while the key exists, BuildScreen skips
// that step.
const char* const kMakeModePrefs = "MakeModePrefs";
std::string LockKey(int modeId) { return StaticVariables::isModeLock + std::to_string(modeId); }
} // namespace

void Mode::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, ModeType);
    SKY_FIELD(v, ModeId);
    SKY_FIELD(v, totalLevels);
    SKY_FIELD(v, ModeName);
    SKY_FIELD(v, isLockinStart);
    SKY_FIELD(v, ModeBtn);
    SKY_FIELD(v, SelectedHighLighter);
    SKY_FIELD(v, Lock);
    SKY_FIELD(v, ModeProgressionSlider);
    SKY_FIELD(v, progressionTxt);
}

void Mode::MakeModePrefs()
{
    // A stored value wins over isLockinStart, so a mode unlocked earlier is not locked again.
    if (!PlayerPrefs::HasKey(LockKey(ModeId)))
        PlayerPrefs::SetInt(LockKey(ModeId), isLockinStart ? 1 : 0);
}

int Mode::GetPlayedLevels()
{
    // With totalLevels 10, a stored 1 gives 0, 4 gives 3, 10 gives 10, and 14 is clamped to 10.
    int v = PlayerPrefs::GetInt(StaticVariables::LevelsPrefsOf(ModeType));
    int played = v;
    if (v == 1)
        played = 0;
    else if (v >= 2 && v < totalLevels)
        played = v - 1;
    // A counter below 0 or past the level count (a damaged saved game) still shows sensibly.
    playedLevels = std::clamp(played, 0, std::max(totalLevels, 0));
    return playedLevels;
}

// The card's button and the lock's button get opposite states, so a click on the card can either
// choose the mode or ask for its video, not both.
void Mode::GetLockState()
{
    isLock = PlayerPrefs::GetInt(LockKey(ModeId)) != 0;
    if (Button* b = ModeBtn.Get())
        b->SetInteractable(!isLock);
    if (GameObject* lock = Lock.Get())
    {
        lock->SetActive(isLock);
        if (Button* lb = lock->GetComponent<Button>())
            lb->SetInteractable(isLock);
    }
    int played = GetPlayedLevels();
    if (Slider* s = ModeProgressionSlider.Get())
    {
        s->SetMinValue(0);
        // At least 1, so a mode without levels does not give the slider a range of zero width.
        s->SetMaxValue(static_cast<float>(std::max(totalLevels, 1)));
        s->SetValueWithoutNotify(static_cast<float>(played));
    }
    if (Text* t = progressionTxt.Get())
        t->SetText(std::to_string(played) + " / " + std::to_string(totalLevels));
}

void ModesController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, AllModes);
    SKY_FIELD(v, TutorialModesPanel);
    SKY_FIELD(v, ModesPanel);
}

void ModesController::OnEnable() { BuildScreen(); }

void ModesController::BuildScreen()
{
    if (!PlayerPrefs::HasKey(StaticVariables::TutModeStartPlay))
        PlayerPrefs::SetInt(StaticVariables::TutModeStartPlay, 1);
    SetActiveIf(TutorialModesPanel, false);
    SetActiveIf(ModesPanel, false);
    // Both panels were hidden just above, so one shows at a time. Without a tutorial panel the
    // normal one is shown even while the flag is 1.
    if (PlayerPrefs::GetInt(StaticVariables::TutModeStartPlay) == 1 && TutorialModesPanel)
        SetActiveIf(TutorialModesPanel, true);
    else
        SetActiveIf(ModesPanel, true);

    if (!PlayerPrefs::HasKey(kMakeModePrefs))
    {
        // Must run before the loop below, where GetLockState reads the keys written here.
        for (const Ref<Mode>& r : AllModes)
            if (Mode* m = r.Get())
                m->MakeModePrefs();
        PlayerPrefs::SetInt(StaticVariables::currentSelectedModePref, 0);
        PlayerPrefs::SetInt(kMakeModePrefs, 1);
    }
    for (const Ref<Mode>& r : AllModes)
    {
        Mode* m = r.Get();
        if (!m)
            continue;
        m->GetLockState();
        // The buttons are wired here, so a card knows only its own id.
        if (Button* b = m->ModeBtn.Get())
        {
            // The screen is rebuilt many times over the same buttons; without this, one click
            // would call SelectMode once per rebuild. The click sound is added again afterwards
            // because it would be cleared too.
            b->onClick.RemoveAllListeners();
            ForceAllButtons::AddClick(*b);
            int id = m->ModeId;
            b->onClick.AddListener([this, id] { SelectMode(id); });
        }
        // The lock over a locked card, and its UNLOCK button, ask for the mode's video.
        if (GameObject* lock = m->Lock.Get())
            for (Button* lb : lock->GetComponentsInChildren<Button>(true))
            {
                lb->onClick.RemoveAllListeners();
                ForceAllButtons::AddClick(*lb);
                int id = m->ModeId;
                lb->onClick.AddListener([this, id] { ShowUnlockModeVideo(id); });
            }
    }
    // When nextLevelId has reached the level count, say both are 10, the highlight moves on to the
    // suggested mode. The test above 0 keeps two unset zeros from matching.
    if (StaticVariables::currentModeTotalLevels > 0 &&
        StaticVariables::currentModeTotalLevels == StaticVariables::nextLevelId)
        HighLight(SuggestedNextMode(StaticVariables::ModeId));
    else
        HighLight(StaticVariables::ModeId);
}

int ModesController::SuggestedNextMode(int modeId)
{
    // Pairs 0 with 2 and 1 with 3, in both directions. An id outside 0 to 3 leaves CurrentNewMode
    // as it was, and that earlier value is returned.
    static const int next[] = {2, 3, 0, 1};
    if (modeId >= 0 && modeId < 4)
        CurrentNewMode = next[modeId];
    return CurrentNewMode;
}

void ModesController::HighLight(int modeId)
{
    for (const Ref<Mode>& r : AllModes)
        if (Mode* m = r.Get())
            SetActiveIf(m->SelectedHighLighter, m->ModeId == modeId);
}

void ModesController::SelectMode(int modeIndex)
{
    // Checked before anything is stored, so a bad index reaches neither the saved game nor the
    // cast to Modes.
    if (modeIndex < 0 || modeIndex >= kModeCount)
        return;
    StaticVariables::ModeId = modeIndex;
    PlayerPrefs::SetInt(StaticVariables::currentSelectedModePref, modeIndex);
    StaticVariables::currentSelectedMode = static_cast<Modes>(modeIndex);
    HighLight(modeIndex);
    if (SceneController* sc = SceneController::Existing())
        sc->NextScreen();
}

void ModesController::ShowUnlockModeVideo(int modeId)
{
    StaticVariables::ModeId = modeId;
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::UnlockMode);
}

void ModesController::UnlockMode_Awarded()
{
    // The lock value must be cleared before BuildScreen, which reads it back to open the card. The
    // level screen is not entered; the player still has to click the mode.
    PlayerPrefs::SetInt(LockKey(StaticVariables::ModeId), 0);
    PlayerPrefs::SetInt(StaticVariables::currentSelectedModePref, StaticVariables::ModeId);
    BuildScreen();
}
} // namespace sky
