/*
 * Runs one panel in two roles, told apart by isPausePanel. OpenPauseMenu picks the role from the
 * current screen; the pause role stops time and mutes the aircraft, PausePressed also turns the
 * controls off, and ResumePressed undoes all three. ClosePanel is the common way out for resume,
 * home and restart, while the settings role leaves through SettingsSavePressed. Both ways out
 * write the sliders to the saved game through SaveCall.
 */
#include "hud/PauseMenuController.h"

#include "engine/core/Texts.h"

#include "ads/AdPlacements.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "flight/AeroplaneAudio.h"
#include "flight/ControlsController.h"
#include "flight/EngineBlownController.h"
#include "flight/GameController.h"
#include "hud/GamePlayUIController.h"
#include "menus/SceneController.h"
#include "missions/CutSceneManager.h"
#include "missions/MissionsManager.h"
#include "progress/GraphicsQuality.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
const char* const kInitialAudioSet = "initialAudioSet";

// False as well when there is no missions manager or no current mission, so callers need no check
// of their own.
bool CrashMission()
{
    MissionsManager* mm = MissionsManager::Existing();
    Mission* m = mm ? mm->GetCurrentMission() : nullptr;
    return m && m->MissionType == Enums::MissionType::Crash;
}

// This sound is switched apart from the aircraft audio that PlaneAudio returns: OpenPauseMenu
// turns it off and ClosePauseMenuFromGamePlay turns it on, both only in a Crash mission.
void EngineFailureSound(bool on)
{
    GameController* gc = GameController::Instance.Get();
    if (EngineBlownController* e = gc ? gc->engineBlownController.Get() : nullptr)
        e->SetEngineBlownSFX(on);
}

AeroplaneAudio* PlaneAudio()
{
    GameController* gc = GameController::Instance.Get();
    return gc ? gc->aeroplaneAudio.Get() : nullptr;
}
} // namespace

// isPausePanel is left out because it is run-time state, set by Awake, OpenPauseMenu and
// ClosePanel.
void PauseMenuController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, PauseSettingsUIParent);
    SKY_FIELD(v, m_PauseScreen);
    SKY_FIELD(v, m_GamePlayUI);
    SKY_FIELD(v, m_GamePlayObjects);
    SKY_FIELD(v, m_PauseTitle);
    SKY_FIELD(v, m_GamePlayCanvas);
    SKY_FIELD(v, m_MainMenuObjects);
    SKY_FIELD(v, m_SettingsTitle);
    SKY_FIELD(v, m_MusicSlider);
    SKY_FIELD(v, m_SoundSlider);
    SKY_FIELD(v, m_SensitivitySlider);
    SKY_FIELD(v, m_InvertToggle);
    SKY_FIELD(v, m_QualityButtons);
    SKY_FIELD(v, m_QualityMarks);
    SKY_FIELD(v, m_Languages);
    SKY_FIELD(v, m_LanguageMarks);
}

void PauseMenuController::FirstRunVolumes()
{
    if (PlayerPrefs::HasKey(kInitialAudioSet))
        return;
    // Stored whether or not the sliders exist, so the defaults are applied only once; Start's call
    // after Awake's returns at the check above.
    PlayerPrefs::SetInt(kInitialAudioSet, 1);
    // A saved game that already holds volumes (made before this flag existed) keeps them.
    if (Slider* s = m_MusicSlider.Get(); s && !PlayerPrefs::HasKey("MusicVolume"))
        s->SetValueWithoutNotify(0.5f);
    if (Slider* s = m_SoundSlider.Get(); s && !PlayerPrefs::HasKey("SoundVolume"))
        s->SetValueWithoutNotify(0.75f);
}

void PauseMenuController::Awake()
{
    ClaimInstance();
    SetActiveIf(m_PauseScreen, false);
    // The saved volumes, read without loading the saved game early: its load announces the
    // settings to every player of sound once they listen (on activation).
    if (Slider* s = m_MusicSlider.Get())
        s->SetValueWithoutNotify(PlayerPrefs::GetFloat("MusicVolume", 0.5f));
    if (Slider* s = m_SoundSlider.Get())
        s->SetValueWithoutNotify(PlayerPrefs::GetFloat("SoundVolume", 0.75f));
    FirstRunVolumes();
    isPausePanel = false;
}

void PauseMenuController::Start()
{
    FirstRunVolumes();
    // Goes through EnsureLoaded, so the load that Awake put off happens here at the latest if a
    // saved game object exists.
    SaveCall();
}

// Each activation starts closed: all direct children go off, whatever was left open. The
// subscription is paired with the removal in OnDisable.
void PauseMenuController::OnEnable()
{
    PersistenGameData::SettingsDataLoaded.Add(this, &PauseMenuController::UpdateVolumes);
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->gameObject()->SetActive(false);
    if (SceneController::InGamePlay())
    {
        SetActiveIf(m_PauseTitle, true);
        SetActiveIf(m_SettingsTitle, false);
    }
}

void PauseMenuController::OnDisable()
{
    PersistenGameData::SettingsDataLoaded.Remove(this, &PauseMenuController::UpdateVolumes);
}

void PauseMenuController::UpdateVolumes(const SettingsData& settings)
{
    if (Slider* s = m_MusicSlider.Get())
        s->SetValueWithoutNotify(settings.MusicVolume);
    if (Slider* s = m_SoundSlider.Get())
        s->SetValueWithoutNotify(settings.SoundVolume);
}

// Asks for activeInHierarchy, so a screen switched on under an inactive parent counts as closed.
bool PauseMenuController::IsOpen() const
{
    GameObject* s = m_PauseScreen.Get();
    return s && s->activeInHierarchy();
}

bool PauseMenuController::CanPause() const
{
    if (!SceneController::InGamePlay() || StaticVariables::CutSceneActive)
        return false;
    GamePlayUIController* hud = GamePlayUIController::Existing();
    if (hud && hud->MissionEnded())
        return false;
    GameController* gc = GameController::Instance.Get();
    return gc && gc->aeroplaneController.Get();
}

void PauseMenuController::Update()
{
    bool pressed = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) ||
                   Input::GetGamepadButtonDown(GamepadButton::Start);
    if (!pressed)
        return;
    // An open pause menu resumes, a closed panel pauses if the flight allows it, and a panel open
    // as settings ignores the key because isPausePanel is false.
    if (isPausePanel && IsOpen())
        ResumePressed();
    else if (!IsOpen() && CanPause())
        PausePressed();
}

void PauseMenuController::PausePressed()
{
    OpenPauseMenu();
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
}

void PauseMenuController::PauseForFocusLoss()
{
    // Opens only and does not toggle: a second loss of focus while the panel is open changes
    // nothing.
    if (!IsOpen() && CanPause())
        PausePressed();
}

void PauseMenuController::RefreshSettings()
{
    if (ControlsController* cc = ControlsController::Existing())
    {
        if (Slider* s = m_SensitivitySlider.Get())
        {
            // The range comes first, so the value is set against the limits it belongs to.
            s->SetMinValue(ControlsController::kMinStickSensitivity);
            s->SetMaxValue(ControlsController::kMaxStickSensitivity);
            s->SetValueWithoutNotify(cc->StickSensitivity());
        }
        if (Toggle* t = m_InvertToggle.Get())
            t->SetIsOnWithoutNotify(cc->InvertPitch());
    }
    int level = GraphicsQuality::Level();
    // The index is the level: at level 1 the second mark goes on and the others go off.
    for (size_t i = 0; i < m_QualityMarks.size(); ++i)
        SetActiveIf(m_QualityMarks[i], static_cast<int>(i) == level);
    for (size_t i = 0; i < m_LanguageMarks.size() && i < m_Languages.size(); ++i)
        SetActiveIf(m_LanguageMarks[i], m_Languages[i] == Texts::Language());
}

void PauseMenuController::SetLanguage(const std::string& language)
{
    PersistenGameData::Instance()->SetLanguage(language);
    RefreshSettings();
}

void PauseMenuController::SetStickSensitivity(float sensitivity)
{
    if (ControlsController* cc = ControlsController::Existing())
        cc->SetStickSensitivity(sensitivity);
}

void PauseMenuController::SetInvertPitch(bool invert)
{
    if (ControlsController* cc = ControlsController::Existing())
        cc->SetInvertPitch(invert);
}

void PauseMenuController::SetQuality(int level)
{
    GraphicsQuality::Set(level);
    RefreshSettings();
}

void PauseMenuController::OpenPauseMenu()
{
    SetActiveIf(PauseSettingsUIParent, true);
    RefreshSettings();
    if (SceneController::InGamePlay())
    {
        isPausePanel = true;
        SetActiveIf(m_SettingsTitle, false);
        SetActiveIf(m_MainMenuObjects, false);
        SetActiveIf(m_GamePlayUI, false);
        SetActiveIf(m_GamePlayObjects, true);
        SetActiveIf(m_PauseTitle, true);
        SetActiveIf(m_PauseScreen, true);
        if (AeroplaneAudio* audio = PlaneAudio())
            audio->SetPlaneAudio_Mute();
        if (CrashMission())
            EngineFailureSound(false);
        // Game time stands still from here; ClosePauseMenuFromGamePlay is what sets the scale
        // again, so each way out of the pause has to reach it.
        Time::SetTimeScale(0);
        return;
    }
    // The settings role leaves time, sound and controls alone. The cleared flag also lets
    // CallInterstitialAd run on save.
    isPausePanel = false;
    SetActiveIf(m_PauseTitle, false);
    SetActiveIf(m_GamePlayObjects, false);
    SetActiveIf(m_SettingsTitle, true);
    SetActiveIf(m_MainMenuObjects, true);
    SetActiveIf(m_PauseScreen, true);
}

void PauseMenuController::ClosePanel()
{
    SetActiveIf(m_GamePlayObjects, false);
    SetActiveIf(m_PauseTitle, false);
    SetActiveIf(m_PauseScreen, false);
    // The panel's shade over the game goes with it.
    SetActiveIf(PauseSettingsUIParent, false);
    ClosePauseMenuFromGamePlay();
    SaveCall();
    isPausePanel = false;
}

// The scale returns to StaticVariables::currentTimeScale and not to a fixed 1, so with 0.5 held
// there the flight goes on at 0.5.
void PauseMenuController::ClosePauseMenuFromGamePlay()
{
    SetActiveIf(m_GamePlayUI, true);
    if (CrashMission())
        EngineFailureSound(true);
    Time::SetTimeScale(StaticVariables::currentTimeScale);
}

void PauseMenuController::ResumePressed()
{
    ClosePanel();
    if (AeroplaneAudio* audio = PlaneAudio())
        audio->SetPlaneAudio_UnMute();
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOnControlsForGameStart();
}

// Closes first, so the time scale is restored before the HUD leaves the flight. Aircraft sound and
// controls are not switched back here, unlike in ResumePressed.
void PauseMenuController::HomePressed()
{
    ClosePanel();
    if (GamePlayUIController* hud = GamePlayUIController::Existing())
        hud->GoToHome();
}

void PauseMenuController::RestartPressed()
{
    ClosePanel();
    if (GamePlayUIController* hud = GamePlayUIController::Existing())
        hud->RestartMission();
}

void PauseMenuController::SettingsPressed()
{
    SetActiveIf(m_GamePlayCanvas, true);
    OpenPauseMenu();
}

// The settings role did not stop time, so nothing is restored here. The save comes before the ad,
// so the settings are already stored when one is shown.
void PauseMenuController::SettingsSavePressed()
{
    SetActiveIf(m_GamePlayCanvas, false);
    SetActiveIf(PauseSettingsUIParent, false);
    SetActiveIf(m_PauseScreen, false);
    SetActiveIf(m_MainMenuObjects, false);
    SaveCall();
    CallInterstitialAd();
}

void PauseMenuController::SaveCall()
{
    PersistenGameData* saved = PersistenGameData::Existing();
    if (!saved)
        return;
    // Loading must precede the writes: a load afterwards could replace the new values, and saving
    // without one could put defaults over stored settings.
    saved->EnsureLoaded();
    if (Slider* s = m_MusicSlider.Get())
        saved->m_PlayerSettingsData.MusicVolume = s->value();
    if (Slider* s = m_SoundSlider.Get())
        saved->m_PlayerSettingsData.SoundVolume = s->value();
    // Any other control type, or no controls controller, leaves the stored ControlSetting as it
    // was.
    if (ControlsController* cc = ControlsController::Existing())
    {
        if (cc->m_ControlType == Enums::ControlType::Tilt)
            saved->m_PlayerSettingsData.ControlSetting = "Tilt";
        else if (cc->m_ControlType == Enums::ControlType::JoyStick)
            saved->m_PlayerSettingsData.ControlSetting = "JoyStick";
    }
    saved->SaveSettingsData();
}

// Skipped for the pause role and on every screen but the one named MainMenu.
void PauseMenuController::CallInterstitialAd()
{
    SceneController* sc = SceneController::Existing();
    if (!isPausePanel && sc && sc->m_CurrentScreenName == "MainMenu")
        Ads::ShowInterstitial("SettingsClosed");
}
} // namespace sky
