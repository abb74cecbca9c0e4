/*
 * Adds menu and result music to the shared player, starting the menu track when settings load and
 * silencing it once a mission is set up.
 */
#include "audio/MusicController.h"

#include "progress/PersistenGameData.h"

namespace sky
{
void MusicController::Awake()
{
    SoundBase::Awake();
    Instance = this;
}

void MusicController::OnDestroy()
{
    if (Instance.Get() == this)
        Instance = nullptr;
}

void MusicController::OnEnable()
{
    SoundBase::OnEnable();
    MissionSetupDone.Add(static_cast<SoundBase*>(this), &SoundBase::StopAudio);
}

void MusicController::OnDisable()
{
    SoundBase::OnDisable();
    MissionSetupDone.Remove(static_cast<SoundBase*>(this), &SoundBase::StopAudio);
}

void MusicController::UpdateSoundOnDataLoad(const SettingsData& data)
{
    // Volume goes first, so the track starts at the saved level.
    ValueUpdated(data.MusicVolume);
    PlayBgSound();
}
} // namespace sky
