#pragma once
// The mode screen: five mode buttons, each with its lock, its progress slider and its
// "played / total" label. Choosing an open mode records it and moves on to the level screen;
// a locked mode's lock asks for a reward video that unlocks it.
//
// Lifecycle: Mode is a behaviour per mode button; ModesController (a BehaviourSingleton on the
// mode screen) rebuilds the screen from the saved game each time the screen is shown, and
// again after a mode is unlocked.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Modes.h"

namespace sky
{
class Button;
class Slider;
class Text;

class Mode : public Behaviour
{
public:
    SKY_COMPONENT(Mode)

    Modes ModeType = Modes::Tutorial;
    int ModeId = 0;
    int totalLevels = 0;
    int playedLevels = 0;
    // A key of the text table: the mode's name.
    std::string ModeName;
    bool isLockinStart = false;
    bool isLock = false;
    Ref<Button> ModeBtn;
    Ref<GameObject> SelectedHighLighter;
    Ref<GameObject> Lock;
    Ref<Slider> ModeProgressionSlider;
    Ref<Text> progressionTxt;

    void Visit(FieldVisitor& v) override;

    // Writes the mode's lock value when it has none yet.
    void MakeModePrefs();
    // Reads the lock state and lays out the button, the lock and the progress.
    void GetLockState();
    // Levels of the mode played: 0 with one level open, the open count less one while levels
    // remain, all of them once every level is open.
    int GetPlayedLevels();
};

class ModesController : public BehaviourSingleton<ModesController>
{
public:
    SKY_COMPONENT(ModesController)

    std::vector<Ref<Mode>> AllModes;
    Ref<GameObject> TutorialModesPanel;
    Ref<GameObject> ModesPanel;
    int CurrentNewMode = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override { ClaimInstance(); }
    void OnEnable() override;

    void SelectMode(int modeIndex);
    // A reward video of purpose UnlockMode has been watched for StaticVariables::ModeId.
    void UnlockMode_Awarded();
    // Asks for the video that opens mode `modeId`.
    void ShowUnlockModeVideo(int modeId);
    void BuildScreen();
    void HighLight(int modeId);
    // The mode suggested after the last level of `modeId`.
    int SuggestedNextMode(int modeId);
};
} // namespace sky
