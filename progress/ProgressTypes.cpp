/*
 * Makes this folder's behaviours known to the engine by type and ties three method names to
 * AchievementController's members, so that UI set up with those names can call them.
 */
#include "progress/ProgressTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
#include "progress/AchievementController.h"
#include "progress/PersistenGameData.h"

namespace sky
{
void RegisterProgressTypes()
{
    ComponentTypes::Register<PersistenGameData>();
    ComponentTypes::Register<AnAchievement>();
    ComponentTypes::Register<AchievementController>();
    ComponentTypes::Register<ButtonShine>();
    ComponentTypes::Register<RankPanelUI>();
    // The string is independent of the member, so renaming the method leaves it unchanged.
    UiMethods::Register<AchievementController>("OnClaimPressed", &AchievementController::OnClaimPressed);
    UiMethods::Register<AchievementController>("OnRewardThanksPressed", &AchievementController::OnRewardThanksPressed);
    UiMethods::Register<AchievementController>("ClosePanel", &AchievementController::ClosePanel);
}
} // namespace sky
