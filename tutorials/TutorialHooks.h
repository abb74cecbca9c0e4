#pragma once
// Installs the tutorials' side of progress/Screens.h (the prompts the controls report their
// inputs to). Called by RegisterTutorialsTypes.

namespace sky
{
void InstallTutorialHooks();
} // namespace sky
