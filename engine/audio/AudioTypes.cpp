/*
 * Registers the two audio components, so content can name them; must precede loading such content.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentTypes.h"

namespace sky
{
void RegisterAudioTypes()
{
    ComponentTypes::Register<AudioSource>();
    ComponentTypes::Register<AudioListener>();
}
} // namespace sky
