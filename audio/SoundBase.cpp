/*
 * Turns a list of named clips into a one-at-a-time player on a single audio source. Awake must run
 * before PlaySound, since it finds the source and fills the lookup that PlaySound and GetClip
 * read. Volume arrives separately through ValueUpdated, and derived players override the settings
 * hook to pass their own saved value to it.
 */
#include "audio/SoundBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "progress/PersistenGameData.h"

namespace sky
{
void SoundBase::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_AudioSource);
    SKY_FIELD(v, m_BaseVolume);
    SKY_FIELD(v, m_VolumeSlider);
    SKY_FIELD(v, m_Sounds);
}

void SoundBase::OnEnable() { PersistenGameData::SettingsDataLoaded.Add(this, &SoundBase::UpdateSoundOnDataLoad); }

void SoundBase::OnDisable() { PersistenGameData::SettingsDataLoaded.Remove(this, &SoundBase::UpdateSoundOnDataLoad); }

void SoundBase::UpdateSoundOnDataLoad(const SettingsData&) {}

void SoundBase::Awake()
{
    AudioSource* source = GetComponent<AudioSource>();
    if (!source)
        source = gameObject()->AddComponent<AudioSource>();
    m_AudioSource = source;
    AudioSourceSettings();
    m_SoundsDict.clear();
    for (const SoundFile& s : m_Sounds)
    {
        // emplace keeps an existing entry, so with duplicate names the earlier one in m_Sounds
        // wins.
        if (!m_SoundsDict.emplace(s.Name, s).second)
            Debug::LogError(std::string(TypeName()) + " on " + gameObject()->GetName() + ": two sounds are named \"" +
                            s.Name + "\"; the first one plays");
    }
}

void SoundBase::AudioSourceSettings()
{
    if (AudioSource* s = m_AudioSource.Get())
    {
        s->spatialBlend = 0;
        s->playOnAwake = false;
        // Menu sounds and music go on while the game is paused, at their own pitch.
        s->ignoreListenerPause = true;
    }
}

void SoundBase::ValueUpdated(float val)
{
    // With a base volume of 0.5, a slider value of 0.8 gives 0.4.
    if (AudioSource* s = m_AudioSource.Get())
        s->volume = m_BaseVolume * val;
}

void SoundBase::PlaySound(const std::string& key)
{
    AudioSource* s = m_AudioSource.Get();
    if (!s)
        return;
    // Stopping comes before the lookup, so an unknown name ends in silence and leaves m_Current
    // unchanged.
    s->Stop();
    auto it = m_SoundsDict.find(key);
    if (it == m_SoundsDict.end())
    {
        Debug::LogError(std::string(TypeName()) + " on " + gameObject()->GetName() + ": no sound named \"" + key +
                        "\"");
        return;
    }
    s->clip = it->second.Clip;
    s->loop = it->second.IsLoop;
    // Recorded even when the source is inactive and Play is skipped, so CurrentSound names the
    // chosen clip, not proof that it is heard.
    m_Current = key;
    if (s->isActiveAndEnabled())
        s->Play();
}

void SoundBase::StopAudio()
{
    if (AudioSource* s = m_AudioSource.Get())
        s->Stop();
}

std::shared_ptr<AudioClip> SoundBase::GetClip(const std::string& key)
{
    auto it = m_SoundsDict.find(key);
    return it == m_SoundsDict.end() ? nullptr : it->second.Clip.Get();
}
} // namespace sky
