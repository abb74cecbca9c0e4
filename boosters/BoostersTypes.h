#pragma once
// Registers this subsystem's component types so content files can name them. Call once at start-up.

namespace sky
{
void RegisterBoostersTypes();
// The boosters' side of flight/MissionHooks.h; RegisterBoostersTypes installs it.
void InstallBoosterHooks();
} // namespace sky
