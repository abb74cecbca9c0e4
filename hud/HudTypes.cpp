#include "hud/HudTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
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
    UiMethods::Register<DashboardController>("ToggleCam", &DashboardController::ToggleCam);
    InstallHudHooks();
}
} // namespace sky
