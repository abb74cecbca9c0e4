#pragma once
// The booster inventory of the gameplay HUD and the switch that ends every running booster.
//
// Lifecycle: a BehaviourSingleton in the gameplay scene. The booster records are scene
// references and read null when missing. Counting, buying and the panel come with the
// boosters work; what the aircraft and the crash need is here.

#include "boosters/Booster.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class BoostersController : public BehaviourSingleton<BoostersController>
{
public:
    SKY_COMPONENT(BoostersController)

    Ref<Booster> Speed, WingSmoke, Shield, BarrelRoll, KnifeEdgeFlight, PugachevsCobra, LoopTheLoop;
    Ref<GameObject> pauseBtn, cameraBtn, FuelPanel, SpeedMultiplierPanel;
    float ScaleFactor = 1;
    Ref<Booster> currentBooster;
    static inline bool isBoosterActive = false;

    void Visit(FieldVisitor& v) override;

    // Ends everything: every deactivation hook of the aircraft, game speed back to 1, sounds muted.
    void ResetAllBoosters();
    void SetBoosterSound(Booster* booster, bool on);
    // The player's aircraft's booster hooks reach this through ResetAllBoosters when there is
    // no inventory in the scene (the development airfield), so a static form is offered too.
    static void ResetAll()
    {
        if (BoostersController* b = Existing())
            b->ResetAllBoosters();
    }
};
} // namespace sky
