#pragma once
// The control-scheme manager: shows the joystick or the tilt controls, remembers the choice,
// copies the throttle between the schemes, and hides or shows the controls around cut scenes,
// drops, manoeuvres, the out-of-fuel panel and the end of a mission.
//
// It also holds the player's stick settings (sensitivity, invert pitch), which the keyboard,
// the controller, the on-screen stick and tilt apply; scripted input and the autopilot write
// the axes directly and are not affected. A settings panel changes them through
// SetStickSensitivity and SetInvertPitch, which apply at once and are saved with the settings.
//
// Lifecycle: a BehaviourSingleton on the flight-controls canvas. While active it takes the
// saved scheme and stick settings whenever the saved-game keeper loads the settings, and a
// toggle or a settings change is saved there.
// The ControlClass records are scene references and read null when their objects are
// missing. SetupControls runs after every frame.

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Enums.h"

namespace sky
{
class CanvasGroup;
class Canvas;
class Scrollbar;
class Image;
class Text;
struct SettingsData;

struct ControlClass
{
    Ref<GameObject> m_ControlObject;
    Ref<CanvasGroup> m_CanvasGroup;
    Ref<sky::Canvas> m_Canvas;
    Ref<Scrollbar> m_Throttle;
    Ref<GameObject> m_InnerMask;
    Ref<Image> m_MaskImage;
    float m_MaxRollAngle = 80;
    float m_MaxPitchAngle = 80;
    void Visit(FieldVisitor& v);
};

class ControlsController : public BehaviourSingleton<ControlsController>
{
public:
    SKY_COMPONENT(ControlsController)

    Enums::ControlType m_ControlType = Enums::ControlType::JoyStick;
    ControlClass m_TiltControls;
    ControlClass m_JoyStickControls;
    Ref<GameObject> BoosterBtnsPanel;
    Ref<Text> m_ControlTypeText;
    // Says what a click on the toggle will do ("Switch to Tilt"), next to the scheme's name.
    Ref<Text> m_ControlToggleHint;
    Ref<GameObject> JT, JTS, TT, TTS;
    bool isWaypointDisabled = false;
    float maxRollAngle = 80;
    float maxPitchAngle = 80;

    // The range a sensitivity setting is kept in; 1 is the designed feel.
    static constexpr float kMinStickSensitivity = 0.5f;
    static constexpr float kMaxStickSensitivity = 2.0f;

    Enums::ControlType ControlType() const { return m_ControlType; }
    void SetControlType(Enums::ControlType t) { m_ControlType = t; }

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { SetupControls(); }

    // The saved settings have been loaded (subscribed while active).
    void OnSettingsDataLoaded(const SettingsData& settings);
    // A saved ControlSetting: "JoyStick", or anything else for tilt.
    void OnSettingsLoaded(const std::string& controlSetting);

    // How fast the keys move the stick and how soon the controller's stick reaches full
    // deflection (kMinStickSensitivity..kMaxStickSensitivity, 1 by default).
    float StickSensitivity() const { return m_StickSensitivity; }
    // Stick back pulls the nose down, forward pulls it up.
    bool InvertPitch() const { return m_InvertPitch; }
    // Apply now and save with the settings (a value out of range is brought into it).
    void SetStickSensitivity(float sensitivity);
    void SetInvertPitch(bool invert);
    // -1 when the player inverts pitch, else 1 (1 without a controls controller).
    static float PlayerPitchSign();
    static float PlayerStickSensitivity();
    void SetupControls();
    void ToggleControlls();
    Scrollbar* GetThrottle() const;
    // The active scheme's controls are showing (not hidden for a cut scene, a manoeuvre, a
    // panel or the end of the mission), so the player may steer.
    bool SchemeShown() const;
    // Moves the active scheme's throttle slider and its axis to `value` (0 closed .. 1 full).
    void ResetThrottle(float value);
    // A mission is being set up: the throttle closes now, so that what the player does with it
    // during the set-up counts when the aircraft appears; the aircraft then leaves it alone.
    void PrepareNewFlight();
    // True once after PrepareNewFlight (the new aircraft's pilot input asks).
    bool TakePreparedFlight();
    void OnBrake();
    void OffBrake();
    void SetBoostersPanel(bool state);
    void TurnOffControlsForGameEnd();
    void TurnOnControlsForGameStart();
    void TurnOffControlsForBooster();
    void TurnOnControlsAfterBooster();

private:
    void SaveStickSettings();
    float m_StickSensitivity = 1;
    bool m_InvertPitch = false;
    bool m_FlightPrepared = false;
    ControlClass* Active();
    void HideScheme();
    void ShowScheme();
};
} // namespace sky
