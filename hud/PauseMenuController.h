#pragma once
// One panel is the pause menu in flight and the settings panel in the menus. It holds the
// music and sound volume sliders (kept in the saved settings) and, in flight, resume, home and
// restart. Pausing stops game time and silences the aircraft; Esc, P or a controller's Start
// toggle it in flight, and the desktop window pauses the game when it loses focus.
//
// Lifecycle: a BehaviourSingleton of the main scene. On creation it sets the sliders from the
// saved settings (first run: music 0.5, sound 0.75) and saves them once; it follows the saved
// game's settings announcement while active. Closed, open as settings, or open as the pause
// menu (time scale 0).

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Button;
class Slider;
class Toggle;
struct SettingsData;

class PauseMenuController : public BehaviourSingleton<PauseMenuController>
{
public:
    SKY_COMPONENT(PauseMenuController)

    Ref<GameObject> PauseSettingsUIParent;
    Ref<GameObject> m_PauseScreen;
    Ref<GameObject> m_GamePlayUI;
    Ref<GameObject> m_GamePlayObjects;
    Ref<GameObject> m_PauseTitle;
    Ref<GameObject> m_GamePlayCanvas;
    Ref<GameObject> m_MainMenuObjects;
    Ref<GameObject> m_SettingsTitle;
    Ref<Slider> m_MusicSlider;
    Ref<Slider> m_SoundSlider;
    // The stick's settings (kept by the controls) and the graphics quality (kept by the
    // renderer's quality setting): shown as they stand each time the panel opens.
    Ref<Slider> m_SensitivitySlider;
    Ref<Toggle> m_InvertToggle;
    // One button a quality level, cheapest first, each with its mark of the level in use.
    std::vector<Ref<Button>> m_QualityButtons;
    std::vector<Ref<GameObject>> m_QualityMarks;
    // The language buttons' marks, in the order of m_Languages ("zh", "en").
    std::vector<std::string> m_Languages;
    std::vector<Ref<GameObject>> m_LanguageMarks;
    bool isPausePanel = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void PausePressed();
    void OpenPauseMenu();
    void ResumePressed();
    void HomePressed();
    void RestartPressed();
    void SettingsPressed();
    void SettingsSavePressed();
    void ClosePauseMenuFromGamePlay();
    void SaveCall();
    void UpdateVolumes(const SettingsData& settings);
    void CallInterstitialAd();
    void SetStickSensitivity(float sensitivity);
    void SetInvertPitch(bool invert);
    void SetQuality(int level);
    // A language button: the texts switch at once and the choice is saved.
    void SetLanguage(const std::string& language);
    // The stick and quality controls as the saved settings stand now.
    void RefreshSettings();
    // The window lost focus: a flight in progress pauses (the menus keep their screen).
    void PauseForFocusLoss();
    bool IsOpen() const;
    // Whether a flight can be paused now: the flight screen, a mission running, no result yet.
    bool CanPause() const;

private:
    void ClosePanel();
    void FirstRunVolumes();
};
} // namespace sky
