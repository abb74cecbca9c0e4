#pragma once
// AudioListener: the ears of the game. The listener is the first active AudioListener; with
// none, what the fallback names (the game installs the main camera). Its movement gives the
// Doppler shift of the sources around it.
//
// The global volume multiplies everything that is heard (0: digital silence); the global
// pause holds every source that does not ignore the listener's pause.
//
// Lifecycle: a component with no fields; the statics keep their values for the process
// (Audio::Shutdown resets them).

#include "engine/core/Component.h"

namespace sky
{
class Transform;

class AudioListener final : public Component
{
public:
    SKY_COMPONENT(AudioListener)

    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool paused);

    // The transform that hears: the first active AudioListener's, else the fallback's, else null.
    static Transform* Current();
    // Where the ears are when no AudioListener is active (null: nowhere; positional sources
    // then sound flat).
    static void SetFallback(Transform* (*fallback)());
};
} // namespace sky
