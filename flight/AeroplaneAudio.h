#pragma once
// The aircraft's sound. Only the mute switch the gameplay controller calls is here so far;
// the engine sound and effects come with the aircraft audio work.
// Lifecycle: a behaviour in the gameplay scene, found by GameController at start and at each
// aircraft announcement.

#include "engine/core/Behaviour.h"

namespace sky
{
class AeroplaneAudio : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneAudio)
    bool muted = false;
    void SetPlaneAudio_Mute() { muted = true; }
    void SetPlaneAudio_UnMute() { muted = false; }
};
} // namespace sky
