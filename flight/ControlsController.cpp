/*
 * Keeps the player's choice between tilt and joystick and applies it to the flight's controls.
 * Settings arrive through the events of PersistenGameData, are held here, and are written back
 * when the player changes them. ToggleControlls changes and saves the choice, but the scheme
 * objects, labels and angle limits follow only when SetupControls runs. The throttle slider is
 * shared business: new flights, the brake and a scheme change all move it. Hiding and showing work
 * on the active scheme's canvas and leave the choice alone.
 */
#include "flight/ControlsController.h"

#include "flight/MissionHooks.h"
#include "progress/Screens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Texts.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/InputAxisScrollbar.h"
#include "progress/PersistenGameData.h"

namespace sky
{
namespace
{
// Where the brake pulls the throttle sliders.
constexpr float kBrakeThrottle = 0.2f;

// Infinity is not finite either, so it gives 1 and not the upper limit.
float ClampSensitivity(float s)
{
    // A saved value that is not a number falls back to the designed feel.
    if (!std::isfinite(s))
        return 1;
    return Mathf::Clamp(s, ControlsController::kMinStickSensitivity, ControlsController::kMaxStickSensitivity);
}
} // namespace

void ControlClass::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_ControlObject);
    SKY_FIELD(v, m_CanvasGroup);
    SKY_FIELD(v, m_Canvas);
    SKY_FIELD(v, m_Throttle);
    SKY_FIELD(v, m_InnerMask);
    SKY_FIELD(v, m_MaskImage);
    SKY_FIELD(v, m_MaxRollAngle);
    SKY_FIELD(v, m_MaxPitchAngle);
}

void ControlsController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_ControlType);
    SKY_FIELD(v, m_TiltControls);
    SKY_FIELD(v, m_JoyStickControls);
    SKY_FIELD(v, BoosterBtnsPanel);
    SKY_FIELD(v, m_ControlTypeText);
    SKY_FIELD(v, m_ControlToggleHint);
    SKY_FIELD(v, JT);
    SKY_FIELD(v, JTS);
    SKY_FIELD(v, TT);
    SKY_FIELD(v, TTS);
}

void ControlsController::OnEnable()
{
    // OnDisable undoes both subscriptions, so a manager that is switched off does not react to
    // settings.
    PersistenGameData::SettingsDataLoaded.Add(this, &ControlsController::OnSettingsDataLoaded);
    PersistenGameData::OnInitialControlType.Add(this, &ControlsController::SetControlType);
}

void ControlsController::OnDisable()
{
    PersistenGameData::SettingsDataLoaded.Remove(this, &ControlsController::OnSettingsDataLoaded);
    PersistenGameData::OnInitialControlType.Remove(this, &ControlsController::SetControlType);
}

// Takes over the loaded values without saving them back. The scheme on screen changes at the next
// SetupControls.
void ControlsController::OnSettingsDataLoaded(const SettingsData& settings)
{
    OnSettingsLoaded(settings.ControlSetting);
    m_StickSensitivity = ClampSensitivity(settings.StickSensitivity);
    m_InvertPitch = settings.InvertPitch;
}

void ControlsController::SetStickSensitivity(float sensitivity)
{
    // The saved settings load first (loading hands them to us), so the change is not undone.
    if (PersistenGameData* saved = PersistenGameData::Existing())
        saved->EnsureLoaded();
    m_StickSensitivity = ClampSensitivity(sensitivity);
    SaveStickSettings();
}

void ControlsController::SetInvertPitch(bool invert)
{
    // Loaded first for the same reason as in SetStickSensitivity.
    if (PersistenGameData* saved = PersistenGameData::Existing())
        saved->EnsureLoaded();
    m_InvertPitch = invert;
    SaveStickSettings();
}

// Writes both stick values at once. A setter called before the settings were loaded would
// therefore also replace the value it does not change with its default.
void ControlsController::SaveStickSettings()
{
    // Kept with the saved settings (a scene without the saved-game keeper keeps them for now).
    if (PersistenGameData* saved = PersistenGameData::Existing())
    {
        saved->m_PlayerSettingsData.StickSensitivity = m_StickSensitivity;
        saved->m_PlayerSettingsData.InvertPitch = m_InvertPitch;
        saved->SaveSettingsData();
    }
}

// A factor for the pitch input: -1 when the player inverts it, otherwise 1, also in a scene
// without a manager.
float ControlsController::PlayerPitchSign()
{
    ControlsController* cc = Existing();
    return cc && cc->m_InvertPitch ? -1.0f : 1.0f;
}

float ControlsController::PlayerStickSensitivity()
{
    ControlsController* cc = Existing();
    return cc ? cc->m_StickSensitivity : 1.0f;
}

// Any text other than exactly "JoyStick", an empty one included, selects tilt.
void ControlsController::OnSettingsLoaded(const std::string& controlSetting)
{
    m_ControlType = controlSetting == "JoyStick" ? Enums::ControlType::JoyStick : Enums::ControlType::Tilt;
}

// Null when the controls are off, so callers must check.
ControlClass* ControlsController::Active()
{
    switch (m_ControlType)
    {
    case Enums::ControlType::Tilt: return &m_TiltControls;
    case Enums::ControlType::JoyStick: return &m_JoyStickControls;
    default: return nullptr;
    }
}

// Makes the scene match m_ControlType: scheme objects, toggle buttons, labels and angle limits. It
// can be called again at any time to apply a changed choice.
void ControlsController::SetupControls()
{
    // With nothing to tilt by (a touch screen without an orientation sensor, or one the player
    // would not let the page read) the flight takes the stick; the saved choice stays as it is.
    if (m_ControlType == Enums::ControlType::Tilt && !Input::tiltAvailable())
        m_ControlType = Enums::ControlType::JoyStick;
    GameObject* tilt = m_TiltControls.m_ControlObject.Get();
    GameObject* joy = m_JoyStickControls.m_ControlObject.Get();
    // Both schemes must be present; otherwise labels and angle limits stay untouched as well.
    if (!tilt || !joy)
        return;
    auto set = [](const Ref<GameObject>& g, bool on) {
        if (GameObject* o = g.Get())
            o->SetActive(on);
    };
    switch (m_ControlType)
    {
    // Off sets no angle limits, so the ones from the last scheme are what goes to the
    // GameController below.
    case Enums::ControlType::Off:
        tilt->SetActive(false);
        joy->SetActive(false);
        break;
    case Enums::ControlType::JoyStick:
        tilt->SetActive(false);
        joy->SetActive(true);
        set(TT, true);
        set(TTS, false);
        set(JTS, true);
        set(JT, false);
        maxRollAngle = m_JoyStickControls.m_MaxRollAngle;
        maxPitchAngle = m_JoyStickControls.m_MaxPitchAngle;
        break;
    case Enums::ControlType::Tilt:
        // The old scheme goes first: the joystick clears every axis as it goes, and the tilt
        // scheme's slider sets the throttle axis again as it comes.
        joy->SetActive(false);
        tilt->SetActive(true);
        set(JTS, false);
        set(JT, true);
        set(TT, false);
        set(TTS, true);
        maxRollAngle = m_TiltControls.m_MaxRollAngle;
        maxPitchAngle = m_TiltControls.m_MaxPitchAngle;
        break;
    }
    if (Text* t = m_ControlTypeText.Get())
    {
        const std::string& name = Texts::Get(std::string("Control.") + EnumName(m_ControlType));
        // The text is set only when it differs, so repeated calls leave the label alone.
        if (t->text() != name)
            t->SetText(name);
    }
    if (Text* t = m_ControlToggleHint.Get())
    {
        // The hint names the scheme a toggle would lead to, not the one in use.
        const char* key = m_ControlType == Enums::ControlType::JoyStick ? "Control.SwitchToTilt"
                          : m_ControlType == Enums::ControlType::Tilt   ? "Control.SwitchToJoyStick"
                                                                        : "Control.Off";
        if (t->text() != Texts::Get(key))
            t->SetText(Texts::Get(key));
    }
    if (GameController* gc = GameController::Instance.Get())
        gc->UpdateRollAndPitchAngles(maxRollAngle, maxPitchAngle);
}

// Swaps tilt and joystick. Nothing happens when the controls are off, or when the device cannot
// tilt and the stick is already in use.
void ControlsController::ToggleControlls()
{
    Enums::ControlType next;
    if (m_ControlType == Enums::ControlType::JoyStick && !Input::tiltAvailable())
        return; // the stick is all this device has
    if (m_ControlType == Enums::ControlType::JoyStick)
        next = Enums::ControlType::Tilt;
    else if (m_ControlType == Enums::ControlType::Tilt)
        next = Enums::ControlType::JoyStick;
    else
        return;
    if (ScreenManager::InGamePlay())
    {
        TutorialInputs::Report(next == Enums::ControlType::Tilt ? "ControlToggleTilt" : "ControlToggleJT");
        ControlClass& from = next == Enums::ControlType::Tilt ? m_JoyStickControls : m_TiltControls;
        ControlClass& to = next == Enums::ControlType::Tilt ? m_TiltControls : m_JoyStickControls;
        // The new slider takes over the old one's position, so the flight goes on with the same
        // throttle: 0.7 on the joystick scheme becomes 0.7 on the tilt scheme. The dashboard is
        // then pointed at the slider that will be in use.
        if (from.m_Throttle && to.m_Throttle)
            to.m_Throttle->SetValue(from.m_Throttle->value());
        if (Dashboard* d = Dashboard::Existing())
            d->SetThrottleSlider(to.m_Throttle.Get());
    }
    m_ControlType = next;
    // Kept with the saved settings (a scene without the saved-game keeper keeps it for the flight).
    if (PersistenGameData* saved = PersistenGameData::Existing())
    {
        // OnSettingsLoaded compares this text with "JoyStick", so the enum's name is part of the
        // saved format: renaming it would turn saved joystick choices into tilt.
        saved->m_PlayerSettingsData.ControlSetting = EnumName(next);
        saved->SaveSettingsData();
    }
}

// Tells whether HideScheme has put the active scheme away, by the canvas it disables. A scheme
// without a canvas counts as shown; controls that are off do not.
bool ControlsController::SchemeShown() const
{
    const ControlClass* c = m_ControlType == Enums::ControlType::Tilt       ? &m_TiltControls
                            : m_ControlType == Enums::ControlType::JoyStick ? &m_JoyStickControls
                                                                            : nullptr;
    if (!c)
        return false;
    sky::Canvas* canvas = c->m_Canvas.Get();
    return !canvas || canvas->enabled();
}

Scrollbar* ControlsController::GetThrottle() const
{
    // Both scheme objects are required, even though only one slider is returned.
    if (m_ControlType == Enums::ControlType::Off || !m_TiltControls.m_ControlObject ||
        !m_JoyStickControls.m_ControlObject)
        return nullptr;
    return m_ControlType == Enums::ControlType::Tilt ? m_TiltControls.m_Throttle.Get()
                                                     : m_JoyStickControls.m_Throttle.Get();
}

// Moves the active scheme's slider only; with the controls off it does nothing.
void ControlsController::ResetThrottle(float value)
{
    if (ControlClass* c = Active())
        if (Scrollbar* s = c->m_Throttle.Get())
        {
            // Not the player's doing: the slider moves quietly and its axis follows, also when
            // the slider was already there (a cleared axis would read as half throttle).
            s->SetValueWithoutNotify(value);
            // AeroplaneUserControl2Axis turns an axis value a into a * 0.5 + 0.5, so a closed
            // throttle needs -1 on the axis, while 0 would ask for 0.5. The sync must come after
            // the slider has its new value.
            if (InputAxisScrollbar* in = s->GetComponent<InputAxisScrollbar>())
                in->SyncAxis();
        }
}

// Called while a mission is being set up. The flag tells the aircraft, when it wakes later, that
// the throttle is already closed, so it does not undo what the player has done with it since.
void ControlsController::PrepareNewFlight()
{
    ResetThrottle(0);
    m_FlightPrepared = true;
}

// Reading the flag also clears it: one preparation covers one aircraft, and the next unprepared
// one closes the throttle itself.
bool ControlsController::TakePreparedFlight()
{
    bool prepared = m_FlightPrepared;
    m_FlightPrepared = false;
    return prepared;
}

void ControlsController::OnBrake()
{
    TutorialInputs::Report("BrakesAnimation");
    // The brake pulls the throttle back to idle; it never opens a throttle closed below idle
    // (that would drive an aircraft at rest off as soon as the brake is let go).
    // A throttle bar put away (the helicopter flies on its own slider) is left alone.
    for (ControlClass* c : {&m_TiltControls, &m_JoyStickControls})
        if (Scrollbar* s = c->m_Throttle.Get(); s && s->gameObject()->activeSelf())
            s->SetValue(std::min(s->value(), kBrakeThrottle));
    if (Dashboard* d = Dashboard::Existing())
        d->OnBrake();
}

// Letting go does not restore the throttle: the sliders stay where the brake pulled them.
void ControlsController::OffBrake()
{
    if (Dashboard* d = Dashboard::Existing())
        d->OffBrake();
}

void ControlsController::SetBoostersPanel(bool state)
{
    if (GameObject* p = BoosterBtnsPanel.Get())
        p->SetActive(state);
}

// Puts the active scheme out of sight and use during gameplay; on other screens it does nothing.
// The scheme's control object stays active, and SchemeShown reads the canvas state set here.
void ControlsController::HideScheme()
{
    ControlClass* c = Active();
    if (!c || !ScreenManager::InGamePlay())
        return;
    if (Image* m = c->m_MaskImage.Get())
        m->SetAlpha(0);
    if (GameObject* g = c->m_InnerMask.Get())
        g->SetActive(false);
    if (CanvasGroup* g = c->m_CanvasGroup.Get())
        g->SetInteractable(false);
    if (Canvas* cv = c->m_Canvas.Get())
        cv->SetEnabled(false);
}

// Undoes HideScheme, but without its gameplay check, so it also works before play has begun.
void ControlsController::ShowScheme()
{
    ControlClass* c = Active();
    if (!c)
        return;
    // The mask comes back almost, but not fully, transparent.
    if (Image* m = c->m_MaskImage.Get())
        m->SetAlpha(0.01f);
    if (CanvasGroup* g = c->m_CanvasGroup.Get())
        g->SetInteractable(true);
    if (Canvas* cv = c->m_Canvas.Get())
        cv->SetEnabled(true);
    if (GameObject* g = c->m_InnerMask.Get())
        g->SetActive(true);
}

void ControlsController::TurnOffControlsForGameEnd()
{
    HideScheme();
    SetBoostersPanel(false);
}

void ControlsController::TurnOnControlsForGameStart()
{
    ShowScheme();
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    // Boosters appear only once the aircraft has taken off. Before that the panel is left as it
    // is.
    if (ac && ac->m_HasTakenFlight)
        SetBoostersPanel(true);
}

// Hides the controls for the length of a booster and remembers whether the waypoint indicator was
// off.
void ControlsController::TurnOffControlsForBooster()
{
    MissionRules* missions = MissionRules::Existing();
    GameObject* wpObj = missions ? missions->WaypointObject() : nullptr;
    // Must be read before the indicator is switched off below, or it would come out true every
    // time. No mission or no waypoint object also counts as off.
    isWaypointDisabled = !(wpObj && wpObj->activeSelf());
    if (missions && missions->HasWaypoint())
        missions->SetWayPointIndicator(false);
    HideScheme();
}

void ControlsController::TurnOnControlsAfterBooster()
{
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    MissionRules* missions = MissionRules::Existing();
    Behaviour* working = missions ? missions->WorkingMission() : nullptr;
    // After a crash or a completed mission the controls stay hidden when the booster ends. A
    // working mission implies that missions is not null, so the second test can use it.
    if ((ac && ac->PlaneCrashed) || (working && missions->IsCompleted(working)))
        return;
    ShowScheme();
    // The indicator returns only if it was showing when the booster began.
    if (!isWaypointDisabled && missions)
        missions->SetWayPointIndicator(true);
}
} // namespace sky
