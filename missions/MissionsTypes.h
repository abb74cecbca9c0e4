#pragma once
// Registers this subsystem's component types so content files can name them. Call once at start-up.

namespace sky
{
void RegisterMissionsTypes();
// The missions' side of flight/MissionHooks.h; RegisterMissionsTypes installs it.
void InstallMissionHooks();
} // namespace sky
