#include "hud/HudServices.h"

#include "ads/AdGuards.h"
#include "ads/RewardedAdsController.h"
#include "engine/core/Time.h"
#include "hud/GamePlayUIController.h"
#include "missions/MissionsManager.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
class LiveFlight final : public RunningFlight
{
public:
    // In flight, the game's clock going (not paused, not frozen), and the result not yet there.
    bool IsRunning() override
    {
        if (!ScreenManager::InGamePlay() || Time::timeScale() <= 0)
            return false;
        GamePlayUIController* hud = GamePlayUIController::Existing();
        return hud && !hud->MissionEnded();
    }
    // From the set-up (the quest is attached) until the game leaves the mission.
    bool InMission() override
    {
        MissionsManager* mm = MissionsManager::Existing();
        return (mm && mm->CurrentQuest()) || ScreenManager::InGamePlay();
    }
};
} // namespace

void InstallHudServices()
{
    RunningFlight::Install([]() -> RunningFlight* {
        static LiveFlight flight;
        return &flight;
    });
    RewardedAdsController::SetOwner(RewardAdType::TrippleCompReward,
                                    {nullptr, [](const RewardClaim& c) {
                                         if (c.resumed)
                                             return;
                                         if (GamePlayUIController* hud = GamePlayUIController::Existing())
                                         {
                                             hud->CoinsCounter(3 * StaticVariables::LevelReward);
                                             hud->TurnRewardButton();
                                         }
                                     }});
}
} // namespace sky
