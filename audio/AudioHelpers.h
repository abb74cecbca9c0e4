#pragma once
// Small behaviours around the sound players, set on scene objects:
//   VolumeCopy            an audio source on its object follows the effects volume
//   SoundsCaller          plays "Star" and "LoseDash" on a player (scene bindings call it)
//   IgnoreTimescaleAudio  keeps a source at its own pitch whatever the game speed
//   ForceAllButtons       every button below it clicks with "ButtonBasicSound"
// Lifecycle: plain behaviours; they hold no state beyond their fields.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AudioSource;
class Button;
class SoundBase;

class VolumeCopy : public Behaviour
{
public:
    SKY_COMPONENT(VolumeCopy)
    void OnEnable() override;
    void OnDisable() override;
    void OnVolumeUpdated(float val);
};

class SoundsCaller : public Behaviour
{
public:
    SKY_COMPONENT(SoundsCaller)
    Ref<SoundBase> soundsController;
    void Visit(FieldVisitor& v) override;
    void PlayStarSound();
    void PlayLoseDashSound();
};

class IgnoreTimescaleAudio : public Behaviour
{
public:
    SKY_COMPONENT(IgnoreTimescaleAudio)
    Ref<AudioSource> audioSource;
    float originalPitch = 1;
    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

class ForceAllButtons : public Behaviour
{
public:
    SKY_COMPONENT(ForceAllButtons)
    void Start() override;
    // The click for one button: code that rewires a button's listeners (RemoveAllListeners
    // takes the click with the rest) gives it back with this.
    static void AddClick(Button& button);
};

// Registers the audio folder's component types and the methods content may bind to.
void RegisterAudioGameTypes();
} // namespace sky
