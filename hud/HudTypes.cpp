#include "hud/HudTypes.h"

#include "engine/core/ComponentTypes.h"
#include "hud/DashboardController.h"
#include "hud/Fade.h"
#include "hud/GamePlayUIController.h"
#include "hud/HudHooks.h"

namespace sky
{
void RegisterHudTypes()
{
    ComponentTypes::Register<GamePlayUIController>();
    ComponentTypes::Register<DashboardController>();
    ComponentTypes::Register<Fade>();
    InstallHudHooks();
}
} // namespace sky
