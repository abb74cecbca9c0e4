#pragma once
// The aircraft's sound: the engine note and the wind follow the throttle and the speed, and
// the aircraft breaks up with a crash (or a splash in water). Player's or computer's aircraft.
//
// Lifecycle: on the aircraft's root object. Awake adds three sources (engine, wind, crash),
// takes the crash sound from the effects player and starts engine and wind; while active it
// follows the effects volume and the effects player's mute requests (pause, mission end). A
// crash silences engine and wind until something unmutes the aircraft. The engine clip is
// a template field: "engine/piston" (propellers) unless the template names another
// ("engine/turbine" for jets, "engine/rotor" for helicopters).

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AudioSource;
class AeroplaneController;
class AiAeroplaneController;
class Rigidbody;

struct AdvancedSetttings
{
    float engineMinDistance = 50;
    float engineMaxDistance = 1000;
    float engineDopplerLevel = 1;
    float engineMasterVolume = 0.5f;
    float windMinDistance = 10;
    float windMaxDistance = 100;
    float windDopplerLevel = 1;
    float windMasterVolume = 0.5f;
    float DestroyMasterVolume = 0.5f;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, engineMinDistance);
        SKY_FIELD(v, engineMaxDistance);
        SKY_FIELD(v, engineDopplerLevel);
        SKY_FIELD(v, engineMasterVolume);
        SKY_FIELD(v, windMinDistance);
        SKY_FIELD(v, windMaxDistance);
        SKY_FIELD(v, windDopplerLevel);
        SKY_FIELD(v, windMasterVolume);
        SKY_FIELD(v, DestroyMasterVolume);
    }
};

class AeroplaneAudio : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneAudio)

    AudioClipRef m_EngineSound{"engine/piston"};
    float m_EngineMinThrottlePitch = 0.4f;
    float m_EngineMaxThrottlePitch = 2;
    float m_EngineFwdSpeedMultiplier = 0.002f;
    AudioClipRef m_WindSound{"wind/wind"};
    float m_WindBasePitch = 0.2f;
    float m_WindSpeedPitchFactor = 0.004f;
    float m_WindMaxSpeedVolume = 100;
    AdvancedSetttings m_AdvancedSetttings;
    std::shared_ptr<AudioClip> DestroyClipSound;
    Ref<AudioSource> m_EngineSoundSource;
    Ref<AudioSource> m_WindSoundSource;
    Ref<AudioSource> DestroySoundSource;
    Ref<AeroplaneController> m_Plane;
    // A computer's aircraft on the same object: its engine is heard by the computer's rule.
    Ref<AiAeroplaneController> m_AiPlane;
    Ref<Rigidbody> m_Rigidbody;
    // Whether the last mute request silenced the aircraft.
    bool muted = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void SetPlaneAudio_Mute();
    void SetPlaneAudio_UnMute();
    void Crashed();
    void OnVolumeUpdated(float val);

    // The engine and wind rules, for one frame (a divisor of 0 makes its ratio 0).
    static float EnginePitch(float minPitch, float maxPitch, float power, float maxPower, float forwardSpeed,
                             float fwdMultiplier);
    // The player's aircraft: the maximum over power x master, so 1 at any opened throttle.
    static float PlayerEngineVolume(float power, float maxPower, float master);
    // A computer's aircraft: power over maximum x master.
    static float AiEngineVolume(float power, float maxPower, float master);
    static float WindPitch(float basePitch, float factor, float speed) { return basePitch + speed * factor; }
    static float WindVolume(float speed, float maxSpeedVolume, float master);

private:
    bool m_VolumeUnknown = false;
    void OnPlaneAudioMuted(bool mute);
    void SetMasterVolumesFromSettings();
    void SetSourcesOn(bool on);
    void StartLoops();
};
} // namespace sky
