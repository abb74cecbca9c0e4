#pragma once
// The game's start-up and frame loop, shared by the desktop window and headless runs.

#include "app/Options.h"

namespace sky
{
// Returns the process exit status: 0 on a normal quit, 1 when content or start-up failed.
int RunGame(const Options& options);
} // namespace sky
