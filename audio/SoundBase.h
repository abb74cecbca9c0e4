#pragma once
// The two sound players of the game, the effects player (SoundsController) and the music
// player (MusicController), share this base: one audio source of their own and a list of
// named clips, one of which plays at a time (starting one stops the one before).
//
// Lifecycle: a behaviour in the gameplay scene. Awake takes (or adds) the object's audio
// source, makes it a flat, menu-style source that does not play by itself, and builds the
// name lookup from m_Sounds. While active, a player takes the saved volumes when the settings
// load (PersistenGameData::SettingsDataLoaded).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AudioSource;
class Slider;
struct SettingsData;

struct SoundFile
{
    std::string Name;
    AudioClipRef Clip;
    bool IsLoop = false;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, Name);
        SKY_FIELD(v, Clip);
        SKY_FIELD(v, IsLoop);
    }
};

class SoundBase : public Behaviour
{
public:
    Ref<AudioSource> m_AudioSource;
    // The source's volume at slider value 1.
    float m_BaseVolume = 1;
    Ref<Slider> m_VolumeSlider;
    std::vector<SoundFile> m_Sounds;
    std::map<std::string, SoundFile> m_SoundsDict;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateSoundOnDataLoad(const SettingsData& data);
    void Awake() override;
    virtual void AudioSourceSettings();
    // Slider value (0..1 in normal use) to the source's volume.
    virtual void ValueUpdated(float val);

    // Stops what plays, then plays the clip named `key` with its loop flag.
    void PlaySound(const std::string& key);
    void StopAudio();
    // The clip named `key`, or null.
    std::shared_ptr<AudioClip> GetClip(const std::string& key);
    // The clip playing now (or last played), by its name in m_Sounds; empty when none.
    const std::string& CurrentSound() const { return m_Current; }

protected:
    std::string m_Current;
};
} // namespace sky
