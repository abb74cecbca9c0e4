#pragma once
// The instrument panel of the flight screen: speed, pitch, altitude and height-above-ground
// labels, the throttle easing back to idle, the brake indicators, and the low-altitude and
// engine-lost warnings. The action button and camera views come with the HUD work.
//
// Lifecycle: a BehaviourSingleton of the gameplay HUD; it takes the aircraft when the aircraft
// announces itself (PlaneInstantiated). The instruments update each frame.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Scrollbar;
class Text;
class ControlsController;
class AeroplaneController;
class Button;

class DashboardController : public BehaviourSingleton<DashboardController>
{
public:
    SKY_COMPONENT(DashboardController)

    Ref<Scrollbar> m_ThrottleSlider;
    Ref<GameObject> m_LowAltitudeWarning;
    float m_WarnCheckDelay = 1;
    Ref<GameObject> m_EngineLostWarning;
    float defaultScrollValue = 0.2f;
    bool m_resetThrottle = false;
    Ref<ControlsController> controlsController;
    Ref<GameObject> m_currentPlane;
    Ref<AeroplaneController> m_AeroplaneController;
    Ref<Text> m_PlaneNameText;
    Ref<Text> m_HSpeedText;
    Ref<Text> m_VSpeedText;
    Ref<Text> m_AltitudeText;
    Ref<Text> m_GroundText;
    std::vector<Ref<GameObject>> m_BrakeOnObjects;
    std::vector<Ref<GameObject>> m_BrakeOffObjects;
    // The panel the cockpit's instruments and buttons are on (hidden while a spray is filmed);
    // without it, the dashboard's own object.
    Ref<GameObject> m_CockpitPanel;
    // The context action button (drop cargo, spray, fire) and its icons.
    Ref<Button> m_ActionButton;
    Ref<GameObject> m_ActionButtonObject;
    Ref<GameObject> m_ActionButtonDropWater;
    Ref<GameObject> m_ActionButtonMissile;
    Ref<GameObject> m_ActionButtonAirDrop;
    Ref<GameObject> m_ActionBtn_Hand;
    // Placements of the action button (anchored position and rotation in degrees).
    Vector2 m_ActionButtonDefaultPos;
    float m_ActionButtonDefaultRot = 0;
    Vector2 m_ActionButtonMissilePos;
    float m_ActionButtonMissileRot = 0;
    // The aircraft camera rig (from the screen flow).
    Ref<GameObject> m_MainCamera;
    bool deactivateDashBoard = false;
    bool once = false;
    float speed = 0;
    float currentXAngle = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void GetPlane(AeroplaneController* ac);
    void ChangeThrottle();
    void ChangeThrottle(Scrollbar* bar);
    void ThrottleHandlePointerUp();
    void OnDrag() { m_resetThrottle = false; }
    void OnBrake();
    void OffBrake();
    void TriggerAltitudeWarning(bool state);
    void SetEngineLostWarning(bool state);
    // Height above the ground, in metres (shown to the nearest metre).
    void SetGroundText(float metres);
    // The readings as the instruments show them: the number and its unit.
    static std::string SpeedReading(float speed);
    static std::string PitchReading(float degreesUp);
    static std::string MetresReading(float metres);
    void ResetOnce();
    // Shows the action button with `action` as its one click listener and the icon of the
    // current mission's drop type.
    void ActivateActionButton(std::function<void()> action);
    void DeactivateButton();
    // The camera button: the aircraft's next viewpoint (cockpit, ...), then back to the main view.
    void ToggleCam();
    void ResetCams();
    // Whether the low-altitude warning is showing.
    bool AltitudeWarningShown() const;

private:
    bool m_WarningWanted = false;
    int m_ShownGround = -1;
};
} // namespace sky
