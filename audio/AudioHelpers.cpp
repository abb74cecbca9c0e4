/*
 * Connects scene objects to the two sound players without either side owning the other. Volume
 * changes arrive through the effects player's static event, button clicks look the player up when
 * they happen, and SoundsCaller uses the reference stored in its field. The pitch helper works
 * alone, correcting its source every frame. RegisterAudioGameTypes makes the types and their
 * bindable methods known by name, so it has to run before content that uses them is loaded.
 */
#include "audio/AudioHelpers.h"

#include "audio/MusicController.h"
#include "audio/SoundsController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiMethods.h"

namespace sky
{
// Subscribes first, then copies the effects source's present volume, since the event reports only
// later changes. Without a player or source the volume is left alone until the next event.
void VolumeCopy::OnEnable()
{
    SoundsController::OnVolumeUpdated.Add(this, &VolumeCopy::OnVolumeUpdated);
    // A source switched on later starts at the volume already set.
    if (SoundsController* sc = SoundsController::Instance.Get())
        if (AudioSource* own = sc->m_AudioSource.Get())
            OnVolumeUpdated(own->volume);
}

void VolumeCopy::OnDisable() { SoundsController::OnVolumeUpdated.Remove(this, &VolumeCopy::OnVolumeUpdated); }

// Takes the volume as given: the sender has already multiplied in its base volume, so scaling here
// would apply it twice.
void VolumeCopy::OnVolumeUpdated(float val)
{
    if (AudioSource* s = GetComponent<AudioSource>())
        s->volume = val;
}

void SoundsCaller::Visit(FieldVisitor& v) { SKY_FIELD(v, soundsController); }
void SoundsCaller::PlayStarSound()
{
    if (SoundBase* s = soundsController.Get())
        s->PlaySound("Star");
}
void SoundsCaller::PlayLoseDashSound()
{
    if (SoundBase* s = soundsController.Get())
        s->PlaySound("LoseDash");
}

void IgnoreTimescaleAudio::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, audioSource);
    SKY_FIELD(v, originalPitch);
}

void IgnoreTimescaleAudio::Start()
{
    if (!audioSource)
        audioSource = GetComponent<AudioSource>();
    // The pitch is read once, before Update first changes it, and serves as the fixed base for
    // every later correction.
    if (AudioSource* s = audioSource.Get())
        originalPitch = s->pitch;
}

void IgnoreTimescaleAudio::Update()
{
    AudioSource* s = audioSource.Get();
    float ts = Time::timeScale();
    // A time scale of 0 would divide by zero, so a paused game leaves the last pitch in place. A
    // muted source is skipped too and catches up on its first frame after unmuting.
    if (!s || s->mute || ts == 0)
        return;
    // Pitch 1 becomes 0.5 at time scale 2 and 2 at time scale 0.5. Dividing the saved pitch, not
    // the current one, keeps the correction from compounding each frame.
    s->pitch = originalPitch / ts;
}

void ForceAllButtons::Start()
{
    // This pass happens once, so a button created below later needs its own AddClick call.
    for (Button* b : GetComponentsInChildren<Button>(false))
        AddClick(*b);
}

void ForceAllButtons::AddClick(Button& button)
{
    // The player is looked up at the click, so a player made after this still clicks.
    button.onClick.AddListener([] {
        if (SoundsController* sc = FindObjectOfType<SoundsController>())
            sc->PlaySound("ButtonBasicSound");
    });
}

void RegisterAudioGameTypes()
{
    ComponentTypes::Register<SoundsController>();
    ComponentTypes::Register<MusicController>();
    ComponentTypes::Register<VolumeCopy>();
    ComponentTypes::Register<SoundsCaller>();
    ComponentTypes::Register<IgnoreTimescaleAudio>();
    ComponentTypes::Register<ForceAllButtons>();
    // Methods inherited from SoundBase are registered once per player class, because bindings are
    // looked up by the concrete component type.
    UiMethods::Register<SoundsController>("PlaySound", &SoundBase::PlaySound);
    UiMethods::Register<SoundsController>("StopAudio", &SoundBase::StopAudio);
    UiMethods::Register<SoundsController>("ValueUpdated", &SoundsController::ValueUpdated);
    UiMethods::Register<MusicController>("PlaySound", &SoundBase::PlaySound);
    UiMethods::Register<MusicController>("StopAudio", &SoundBase::StopAudio);
    UiMethods::Register<MusicController>("ValueUpdated", &SoundBase::ValueUpdated);
    UiMethods::Register<SoundsController>("PlayButtonBasicSound", &SoundsController::PlayButtonBasicSound);
    UiMethods::Register<SoundsController>("SetPlaneAudio_Mute", &SoundsController::SetPlaneAudio_Mute);
    UiMethods::Register<SoundsController>("SetPlaneAudio_UnMute", &SoundsController::SetPlaneAudio_UnMute);
    UiMethods::Register<MusicController>("PlayBgSound", &MusicController::PlayBgSound);
    UiMethods::Register<MusicController>("PlayWinSound", &MusicController::PlayWinSound);
    UiMethods::Register<MusicController>("PlayLoseSound", &MusicController::PlayLoseSound);
    UiMethods::Register<SoundsCaller>("PlayStarSound", &SoundsCaller::PlayStarSound);
    UiMethods::Register<SoundsCaller>("PlayLoseDashSound", &SoundsCaller::PlayLoseDashSound);
}
} // namespace sky
