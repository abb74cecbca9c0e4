#pragma once
// The effects player: menu and HUD sounds ("ButtonBasicSound", "Checkpoint", "CoinPick", ...).
// Its volume is the game's sound setting, and that setting also works as the game's master
// switch: 0 silences everything (the listener's volume), any other value restores it.
//
// Lifecycle: one per scene (a second one destroys its own object); Instance is the live one.
// The settings slider calls ValueUpdated; the saved value arrives when the settings load.
// The aircraft's sound (in flight/) listens to OnVolumeUpdated and OnPlaneAudioMuted.

#include "audio/SoundBase.h"
#include "engine/core/Event.h"

namespace sky
{
class SoundsController : public SoundBase
{
public:
    SKY_COMPONENT(SoundsController)

    static inline Ref<SoundsController> Instance;
    // The effects source's volume after a change.
    static inline Event<float> OnVolumeUpdated;
    // true: the aircraft is to be silenced; false: its sound restored.
    static inline Event<bool> OnPlaneAudioMuted;

    void Awake() override;
    void OnDestroy() override;
    void ValueUpdated(float val) override;
    void UpdateSoundOnDataLoad(const SettingsData& data) override;

    void PlayButtonBasicSound() { PlaySound("ButtonBasicSound"); }
    void SetPlaneAudio_Mute() { OnPlaneAudioMuted.Invoke(true); }
    void SetPlaneAudio_UnMute() { OnPlaneAudioMuted.Invoke(false); }
    // The effects volume last set (the saved setting once the settings have loaded).
    float CurrentVolume() const { return m_Volume; }

    // First-run volumes, stored once per saved game ("initialAudioSet").
    static constexpr float kFirstRunSoundVolume = 0.75f;
    static constexpr float kFirstRunMusicVolume = 0.5f;
    // Writes the first-run volumes unless a saved game has them already.
    static void WriteFirstRunVolumes();

private:
    float m_Volume = 1;
};
} // namespace sky
