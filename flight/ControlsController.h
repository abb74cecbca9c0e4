#pragma once
// The control-scheme manager: shows the joystick or the tilt controls, remembers the choice,
// copies the throttle between the schemes, and hides or shows the controls around cut scenes,
// drops, manoeuvres, the out-of-fuel panel and the end of a mission.
//
// Lifecycle: a BehaviourSingleton on the flight-controls canvas. While active it takes the
// saved scheme whenever the saved-game keeper loads the settings, and a toggle is saved there.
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
    Ref<GameObject> JT, JTS, TT, TTS;
    bool isWaypointDisabled = false;
    float maxRollAngle = 80;
    float maxPitchAngle = 80;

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
    void SetupControls();
    void ToggleControlls();
    Scrollbar* GetThrottle() const;
    void ResetThrottle(float value);
    void OnBrake();
    void OffBrake();
    void SetBoostersPanel(bool state);
    void TurnOffControlsForGameEnd();
    void TurnOnControlsForGameStart();
    void TurnOffControlsForBooster();
    void TurnOnControlsAfterBooster();

private:
    ControlClass* Active();
    void HideScheme();
    void ShowScheme();
};
} // namespace sky
