#include "hud/HudTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
#include "hud/DashboardController.h"
#include "hud/Fade.h"
#include "hud/FadeFlash.h"
#include "hud/FillLerp.h"
#include "hud/GamePlayUIController.h"
#include "hud/GameUIManager.h"
#include "hud/HudHooks.h"
#include "hud/HudServices.h"
#include "hud/NumberCounter.h"
#include "hud/PauseMenuController.h"
#include "hud/TimedHide.h"

namespace sky
{
void RegisterHudTypes()
{
    ComponentTypes::Register<GamePlayUIController>();
    ComponentTypes::Register<DashboardController>();
    ComponentTypes::Register<Fade>();
    ComponentTypes::Register<FadeFlash>();
    ComponentTypes::Register<FillLerp>();
    ComponentTypes::Register<NumberCounter>();
    ComponentTypes::Register<GameUIManager>();
    ComponentTypes::Register<PauseMenuController>();
    ComponentTypes::Register<TimedHide>();
    InstallHudServices();

    // What the HUD's and the pause panel's buttons call (content names them in onClick).
    UiMethods::Register<GamePlayUIController>("RestartMission", &GamePlayUIController::RestartMission);
    UiMethods::Register<GamePlayUIController>("GoToHome", &GamePlayUIController::GoToHome);
    UiMethods::Register<GamePlayUIController>("GoToMissionSelection", &GamePlayUIController::GoToMissionSelection);
    UiMethods::Register<GamePlayUIController>("TripleReward", &GamePlayUIController::TripleReward);
    UiMethods::Register<GamePlayUIController>("PausePressed", &GamePlayUIController::PausePressed);
    UiMethods::Register<PauseMenuController>("PausePressed", &PauseMenuController::PausePressed);
    UiMethods::Register<PauseMenuController>("ResumePressed", &PauseMenuController::ResumePressed);
    UiMethods::Register<PauseMenuController>("HomePressed", &PauseMenuController::HomePressed);
    UiMethods::Register<PauseMenuController>("RestartPressed", &PauseMenuController::RestartPressed);
    UiMethods::Register<PauseMenuController>("SettingsPressed", &PauseMenuController::SettingsPressed);
    UiMethods::Register<PauseMenuController>("SettingsSavePressed", &PauseMenuController::SettingsSavePressed);
    UiMethods::Register<PauseMenuController>("SaveCall", &PauseMenuController::SaveCall);
    UiMethods::Register<PauseMenuController>("SetStickSensitivity", &PauseMenuController::SetStickSensitivity);
    UiMethods::Register<PauseMenuController>("SetInvertPitch", &PauseMenuController::SetInvertPitch);
    UiMethods::Register<PauseMenuController>("SetQuality", &PauseMenuController::SetQuality);
    UiMethods::Register<PauseMenuController>("SetLanguage", &PauseMenuController::SetLanguage);
    UiMethods::Register<DashboardController>("ToggleCam", &DashboardController::ToggleCam);
    InstallHudHooks();
}
} // namespace sky
