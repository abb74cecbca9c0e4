#include "flight/AeroplaneAudio.h"

#include "audio/SoundsController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneController.h"
#include "flight/AiAeroplaneController.h"
#include "flight/EngineBlownController.h"
#include "flight/GameController.h"
#include "progress/PersistenGameData.h"

namespace sky
{
namespace
{
float Ratio(float a, float b) { return b == 0 ? 0.0f : a / b; }
} // namespace

float AeroplaneAudio::EnginePitch(float minPitch, float maxPitch, float power, float maxPower, float forwardSpeed,
                                  float fwdMultiplier)
{
    return minPitch + (maxPitch - minPitch) * Mathf::Clamp01(Ratio(power, maxPower)) + forwardSpeed * fwdMultiplier;
}

float AeroplaneAudio::PlayerEngineVolume(float power, float maxPower, float master)
{
    return Mathf::Clamp01(Ratio(maxPower, power * master));
}

float AeroplaneAudio::AiEngineVolume(float power, float maxPower, float master)
{
    return Mathf::Clamp01(Ratio(power, maxPower * master));
}

float AeroplaneAudio::WindVolume(float speed, float maxSpeedVolume, float master)
{
    return Mathf::Clamp01(Ratio(speed, maxSpeedVolume)) * master;
}

void AeroplaneAudio::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_EngineSound);
    SKY_FIELD(v, m_EngineMinThrottlePitch);
    SKY_FIELD(v, m_EngineMaxThrottlePitch);
    SKY_FIELD(v, m_EngineFwdSpeedMultiplier);
    SKY_FIELD(v, m_WindSound);
    SKY_FIELD(v, m_WindBasePitch);
    SKY_FIELD(v, m_WindSpeedPitchFactor);
    SKY_FIELD(v, m_WindMaxSpeedVolume);
    SKY_FIELD(v, m_AdvancedSetttings);
}

void AeroplaneAudio::Awake()
{
    m_Plane = GetComponent<AeroplaneController>();
    m_AiPlane = GetComponent<AiAeroplaneController>();
    if (m_Plane || m_AiPlane)
        if (SoundsController* sc = SoundsController::Instance.Get())
            DestroyClipSound = sc->GetClip("DestroySound");
    m_Rigidbody = GetComponent<Rigidbody>();
    if (m_Plane)
        AeroplaneController::Crashed.Add(this, &AeroplaneAudio::Crashed);
    auto add = [this](bool loop) {
        AudioSource* s = gameObject()->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        // Positional, so that an aircraft flying past is heard where it is, with its Doppler.
        s->spatialBlend = 1;
        return s;
    };
    m_EngineSoundSource = add(true);
    m_WindSoundSource = add(true);
    DestroySoundSource = add(false);
    m_EngineSoundSource->clip = m_EngineSound;
    m_WindSoundSource->clip = m_WindSound;
    DestroySoundSource->SetClip(DestroyClipSound);
    const AdvancedSetttings& a = m_AdvancedSetttings;
    m_EngineSoundSource->minDistance = a.engineMinDistance;
    m_EngineSoundSource->maxDistance = a.engineMaxDistance;
    m_EngineSoundSource->dopplerLevel = a.engineDopplerLevel;
    m_WindSoundSource->minDistance = a.windMinDistance;
    m_WindSoundSource->maxDistance = a.windMaxDistance;
    m_WindSoundSource->dopplerLevel = a.windDopplerLevel;
    // The crash is heard from the crash camera's distance as from the engine's.
    DestroySoundSource->minDistance = a.engineMinDistance;
    DestroySoundSource->maxDistance = a.engineMaxDistance;
    Update();
    StartLoops();
}

void AeroplaneAudio::OnEnable()
{
    SoundsController::OnVolumeUpdated.Add(this, &AeroplaneAudio::OnVolumeUpdated);
    SoundsController::OnPlaneAudioMuted.Add(this, &AeroplaneAudio::OnPlaneAudioMuted);
    SetMasterVolumesFromSettings();
}

void AeroplaneAudio::Start()
{
    // In a scene without a saved game the effects player may have woken after this aircraft.
    if (m_VolumeUnknown && !muted)
        SetMasterVolumesFromSettings();
}

void AeroplaneAudio::OnDisable()
{
    SoundsController::OnVolumeUpdated.Remove(this, &AeroplaneAudio::OnVolumeUpdated);
    SoundsController::OnPlaneAudioMuted.Remove(this, &AeroplaneAudio::OnPlaneAudioMuted);
}

void AeroplaneAudio::OnDestroy()
{
    if (m_Plane)
        AeroplaneController::Crashed.Remove(this, &AeroplaneAudio::Crashed);
}

void AeroplaneAudio::SetMasterVolumesFromSettings()
{
    float v = 0;
    m_VolumeUnknown = false;
    // Before the settings have loaded this is 0; the effects player's volume event follows.
    // A scene without a saved game (a development scene) takes the effects player's volume.
    if (PersistenGameData* p = PersistenGameData::Existing())
        v = p->m_PlayerSettingsData.SoundVolume;
    else if (SoundsController* sc = SoundsController::Instance.Get())
        v = sc->CurrentVolume();
    else
        m_VolumeUnknown = true;
    m_AdvancedSetttings.engineMasterVolume = v;
    m_AdvancedSetttings.windMasterVolume = v;
    m_AdvancedSetttings.DestroyMasterVolume = v;
}

void AeroplaneAudio::Update()
{
    AudioSource* engine = m_EngineSoundSource.Get();
    AudioSource* wind = m_WindSoundSource.Get();
    if (!engine || !wind)
        return;
    const AdvancedSetttings& a = m_AdvancedSetttings;
    if (AiAeroplaneController* ai = m_AiPlane.Get())
    {
        engine->pitch = EnginePitch(m_EngineMinThrottlePitch, m_EngineMaxThrottlePitch, ai->EnginePower,
                                    ai->MaxEnginePower(), ai->ForwardSpeed, m_EngineFwdSpeedMultiplier);
        engine->volume = AiEngineVolume(ai->EnginePower, ai->MaxEnginePower(), a.engineMasterVolume);
    }
    else if (AeroplaneController* ac = m_Plane.Get())
    {
        engine->pitch = EnginePitch(m_EngineMinThrottlePitch, m_EngineMaxThrottlePitch, ac->EnginePower,
                                    ac->m_MaxEnginePower, ac->ForwardSpeed, m_EngineFwdSpeedMultiplier);
        engine->volume = PlayerEngineVolume(ac->EnginePower, ac->m_MaxEnginePower, a.engineMasterVolume);
        // A failed engine is silent: its sputter and fire are the failure's own sounds.
        if (EngineBlownController* blown = GetComponent<EngineBlownController>(); blown && blown->EngineBlown)
            engine->volume = 0;
    }
    else
    {
        engine->volume = 0.5f;
        return;
    }
    float v = 0;
    if (Rigidbody* rb = m_Rigidbody.Get())
        v = rb->velocity().Magnitude();
    wind->pitch = WindPitch(m_WindBasePitch, m_WindSpeedPitchFactor, v);
    wind->volume = WindVolume(v, m_WindMaxSpeedVolume, a.windMasterVolume);
}

void AeroplaneAudio::Crashed()
{
    AudioSource* d = DestroySoundSource.Get();
    if (!d)
        return;
    d->volume = m_AdvancedSetttings.DestroyMasterVolume;
    m_AdvancedSetttings.engineMasterVolume = 0;
    m_AdvancedSetttings.windMasterVolume = 0;
    if (AeroplaneController* ac = m_Plane.Get(); ac && ac->WaterCrashing)
        if (SoundsController* sc = SoundsController::Instance.Get())
            d->SetClip(sc->GetClip("WaterCrashSound"));
    if (d->isActiveAndEnabled())
        d->Play();
}

void AeroplaneAudio::OnVolumeUpdated(float val)
{
    m_AdvancedSetttings.engineMasterVolume = val;
    m_AdvancedSetttings.windMasterVolume = val;
    m_AdvancedSetttings.DestroyMasterVolume = val;
}

void AeroplaneAudio::SetSourcesOn(bool on)
{
    for (const Ref<AudioSource>* r : {&m_EngineSoundSource, &m_WindSoundSource, &DestroySoundSource})
        if (AudioSource* s = r->Get())
        {
            s->SetEnabled(on);
            s->mute = !on;
        }
}

void AeroplaneAudio::StartLoops()
{
    for (const Ref<AudioSource>* r : {&m_EngineSoundSource, &m_WindSoundSource})
        if (AudioSource* s = r->Get(); s && s->isActiveAndEnabled())
            s->Play();
}

void AeroplaneAudio::SetPlaneAudio_Mute()
{
    muted = true;
    m_AdvancedSetttings.engineMasterVolume = 0;
    m_AdvancedSetttings.windMasterVolume = 0;
    m_AdvancedSetttings.DestroyMasterVolume = 0;
    SetSourcesOn(false);
}

void AeroplaneAudio::SetPlaneAudio_UnMute()
{
    muted = false;
    SetMasterVolumesFromSettings();
    SetSourcesOn(true);
    Update();
    StartLoops();
}

void AeroplaneAudio::OnPlaneAudioMuted(bool mute)
{
    mute ? SetPlaneAudio_Mute() : SetPlaneAudio_UnMute();
    // The failing engine of an emergency-landing mission goes with the rest of the aircraft.
    if (GameController* gc = GameController::Instance.Get())
        if (EngineBlownController* e = gc->engineBlownController.Get())
            e->SetEngineBlownSFX(!mute);
}
} // namespace sky
