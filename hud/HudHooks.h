#pragma once
// Installs the HUD's side of progress/Screens.h: the flying screen, its dashboard and the
// screen fade, for the parts below the HUD. Called by RegisterHudTypes.

namespace sky
{
void InstallHudHooks();
} // namespace sky
