#pragma once
// Installs the menus' side of progress/Screens.h (the screen manager) and of
// missions/LevelCatalogue.h (the level lists), for the parts below the menus. Called by
// RegisterMenusTypes.

namespace sky
{
void InstallMenuHooks();
} // namespace sky
