/*
 * Plays effects through one live instance and passes each volume change on to the listener and to
 * OnVolumeUpdated's subscribers.
 */
#include "audio/SoundsController.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/PersistenGameData.h"

namespace sky
{
void SoundsController::Awake()
{
    SoundBase::Awake();
    // A second player destroys its object and leaves Instance alone; one already being destroyed
    // may be replaced.
    if (SoundsController* live = Instance.Get(); live && live != this && !live->IsDestroying())
    {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    WriteFirstRunVolumes();
}

void SoundsController::OnDestroy()
{
    if (Instance.Get() == this)
        Instance = nullptr;
}

void SoundsController::ValueUpdated(float val)
{
    SoundBase::ValueUpdated(val);
    m_Volume = val;
    // The listener is only switched: 0 silences it, while 0.3 sets it to 1 and leaves the level to
    // the source.
    AudioListener::SetVolume(val == 0 ? 0.0f : 1.0f);
    AudioSource* s = m_AudioSource.Get();
    OnVolumeUpdated.Invoke(s ? s->volume : m_BaseVolume * val);
}

void SoundsController::UpdateSoundOnDataLoad(const SettingsData& data) { ValueUpdated(data.SoundVolume); }

void SoundsController::WriteFirstRunVolumes()
{
    // The marker key keeps later starts from overwriting the player's saved volumes.
    if (PlayerPrefs::HasKey("initialAudioSet"))
        return;
    PlayerPrefs::SetInt("initialAudioSet", 1);
    PlayerPrefs::SetFloat("MusicVolume", kFirstRunMusicVolume);
    PlayerPrefs::SetFloat("SoundVolume", kFirstRunSoundVolume);
}
} // namespace sky
