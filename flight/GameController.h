#pragma once
// The root behaviour of the gameplay scene: where the other gameplay code finds the current
// aircraft, its sound, the follow camera, the field-of-view animator, the ground-proximity
// warning and the fuel controller. It wires each announced aircraft into the game-speed
// multiplier and the follow camera, and decides after every frame whether pitch and roll are
// unlocked yet.
//
// Lifecycle: one per gameplay scene; the first to wake becomes Instance, a second one
// destroys its object. Instance clears when its object goes. The references it hands out are
// handles: check them, they read null once their objects are destroyed (a restart destroys
// the aircraft and the rig).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class AeroplaneController;
class EngineBlownController;
class AeroplaneAudio;
class GroundDistance;
class FuelController;
class AircraftCamera;
class FieldOfViewAnimator;
class CameraConfig;
class Camera;

class GameController : public Behaviour
{
public:
    SKY_COMPONENT(GameController)
    static inline Ref<GameController> Instance;

    Ref<AeroplaneController> aeroplaneController;
    Ref<EngineBlownController> engineBlownController;
    Ref<AeroplaneAudio> aeroplaneAudio;
    Ref<sky::GroundDistance> GroundDistance;
    Ref<sky::FuelController> FuelController;
    Ref<AircraftCamera> aeroplaneAutoCam;
    Ref<CameraConfig> cameraConfig;
    Ref<FieldOfViewAnimator> CameraFOVInterpolation;
    Ref<Camera> aeroplaneMainCamera;
    float crashCamFieldofView = 60;
    int coinPickCashAddValue = 0;
    Ref<GameObject> WaterObj;
    Ref<GameObject> Bridge_A;
    bool m_UseAccessSettings = false;
    float m_speedLimitBeforeControl = 250;
    bool noPitchAccess = false;
    bool noRollAccess = false;
    // The mission a drop was made in (missions/Mission, seen through flight/MissionHooks.h).
    Ref<Behaviour> currentMission;

    bool UseAccessSettings() const { return m_UseAccessSettings; }
    void SetUseAccessSettings(bool on) { m_UseAccessSettings = on; }

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void LateUpdate() override;

    void GetCurrentActiveAeroplane(AeroplaneController* ac);
    void ProcessPitchAndRollAccess();
    void UpdateRollAndPitchAngles(float maxRollAngle, float maxPitchAngle);
    void SwitchControls();
    void ResumeNextDrop();
    void ResumeNextSpray();
    void InActiveCurrentPlane();

private:
    Routine ResumeForNextDropRoutine();
    Routine ResumeForNextSprayRoutine() { return ResumeForNextDropRoutine(); }
    bool m_Duplicate = false;
};
} // namespace sky
