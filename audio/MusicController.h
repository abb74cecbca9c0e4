#pragma once
// The music player: "Bg Music" in the menus (from the moment the settings load, at the saved
// music volume), stopped when a mission has been set up; "Win Sound" and "Lose Sound" on the
// result screens.
//
// Lifecycle: a behaviour in the gameplay scene; while active it listens to the settings and
// to MissionSetupDone, which the mission manager raises (it sits above audio).

#include "audio/SoundBase.h"
#include "engine/core/Event.h"

namespace sky
{
class MusicController : public SoundBase
{
public:
    SKY_COMPONENT(MusicController)

    // The live music player (the last one made), or null.
    static inline Ref<MusicController> Instance;
    // Raised by the mission manager once a mission is set up.
    static inline Event<> MissionSetupDone;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateSoundOnDataLoad(const SettingsData& data) override;

    void PlayBgSound() { PlaySound("Bg Music"); }
    void PlayWinSound() { PlaySound("Win Sound"); }
    void PlayLoseSound() { PlaySound("Lose Sound"); }
};
} // namespace sky
