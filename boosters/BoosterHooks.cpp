// The boosters' side of flight/MissionHooks.h (BoosterHooks).
#include "boosters/Booster.h"
#include "boosters/BoostersController.h"
#include "boosters/BoostersTypes.h"
#include "flight/MissionHooks.h"

namespace sky
{
namespace
{
class LiveBoosters final : public BoosterHooks
{
public:
    void ResetAllBoosters() override { BoostersController::Instance()->ResetAllBoosters(); }
    void SetBoosterSound(Behaviour* booster, bool on) override
    {
        // Does nothing when there is no controller. A behaviour that is not a Booster becomes null
        // in the cast, and the controller ignores null.
        if (BoostersController* bc = BoostersController::Existing())
            bc->SetBoosterSound(dynamic_cast<Booster*>(booster), on);
    }
    bool IsBoosterActive() override { return BoostersController::isBoosterActive; }
};

BoosterHooks* FindBoosters()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static LiveBoosters live;
    return &live;
}
} // namespace

void InstallBoosterHooks() { BoosterHooks::Install(&FindBoosters); }
} // namespace sky
