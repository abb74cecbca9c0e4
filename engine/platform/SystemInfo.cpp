/*
 * Answers both questions about the device by asking SDL at each call.
 */
#include "engine/platform/SystemInfo.h"

#include <SDL2/SDL.h>

namespace sky::SystemInfo
{
int systemMemorySize() { return SDL_GetSystemRAM(); }
int processorCount() { return SDL_GetCPUCount(); }
} // namespace sky::SystemInfo
