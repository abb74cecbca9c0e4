#pragma once
// AudioSource: plays a clip from its object. A flat (2-D) source sounds the same wherever the
// listener is; a positional (3-D) one (spatialBlend 1) fades with distance from minDistance
// to maxDistance, pans to where it is, and shifts in pitch as it moves towards or away from
// the listener (Doppler, scaled by dopplerLevel). Values in between blend the two.
//
//   {"type": "AudioSource", "clip": "ui/CoinPick", "volume": 0.8, "loop": false,
//    "playOnAwake": false, "spatialBlend": 0}
//
// Game time: a source plays at pitch x the time scale, so it stands still while the game is
// paused (time scale 0, or AudioListener::SetPause), unless ignoreListenerPause is set
// (menu sounds and music), which also keeps it at its own pitch whatever the game speed.
//
// Lifecycle: a component. Play, Stop, Pause and field changes take effect in the audio
// update at the end of the frame. Disabling the source or its object stops it; enabling it
// again plays it when playOnAwake is set. The play position and isPlaying follow the game's
// own clock (real frame time x pitch), the same with a sound card, without one and headless.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class AudioSource final : public Component
{
public:
    SKY_COMPONENT(AudioSource)
    AudioSource();
    ~AudioSource() override;

    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0; // 0 flat .. 1 positional
    float minDistance = 1;  // full volume up to here
    float maxDistance = 500;
    float dopplerLevel = 1;
    bool ignoreListenerPause = false;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetClip(std::shared_ptr<AudioClip> c) { clip = AudioClipRef(std::move(c)); }
    // From the start (a playing source starts again).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return m_Playing && !m_Paused; }
    // Seconds into the clip.
    float time() const { return m_Time; }
    void SetTime(float t);

    // What the last audio update sent to the mixer (tests, diagnostics).
    float EffectiveGain() const { return m_LastGain; }
    float EffectivePitch() const { return m_LastPitch; }

private:
    friend class AudioMixer;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Restart = false;
    bool m_SeekPending = false;
    float m_Time = 0;
    float m_LastGain = 0;
    float m_LastPitch = 1;
    Vector3 m_LastPosition;
    bool m_HavePosition = false;
    uint32_t m_Voice = 0; // the mixer's voice, 0 when none
    int m_RegIndex = -1;  // place in the mixer's list of live sources
};
} // namespace sky
