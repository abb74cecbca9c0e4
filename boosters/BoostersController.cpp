#include "boosters/BoostersController.h"

#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"

namespace sky
{
void BoostersController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Speed);
    SKY_FIELD(v, WingSmoke);
    SKY_FIELD(v, Shield);
    SKY_FIELD(v, BarrelRoll);
    SKY_FIELD(v, KnifeEdgeFlight);
    SKY_FIELD(v, PugachevsCobra);
    SKY_FIELD(v, LoopTheLoop);
    SKY_FIELD(v, pauseBtn);
    SKY_FIELD(v, cameraBtn);
    SKY_FIELD(v, FuelPanel);
    SKY_FIELD(v, SpeedMultiplierPanel);
    SKY_FIELD(v, ScaleFactor);
}

void BoostersController::ResetAllBoosters()
{
    StopAllCoroutines();
    GameController* gc = GameController::Instance.Get();
    // Only what is running is undone: ending a booster that never ran would still widen and
    // restore the view, show the trails and hand back the controls.
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
    {
        using E = AeroplaneController::BoosterEffect;
        if (ac->BoosterEffectOn(E::Speed))
            ac->DeActivateSpeedBooster(Speed.Get());
        if (ac->BoosterEffectOn(E::WingSmoke))
            ac->DeActivateWingSmokeBooster(WingSmoke.Get());
        if (ac->BoosterEffectOn(E::Shield))
            ac->DeActivateShield(Shield.Get());
        if (ac->BoosterEffectOn(E::BarrelRoll))
            ac->DeActivateBarrelRoll(BarrelRoll.Get());
        if (ac->BoosterEffectOn(E::KnifeEdge))
            ac->DeActivateKnifeEdge(KnifeEdgeFlight.Get());
        if (ac->BoosterEffectOn(E::PugachevsCobra))
            ac->DeActivatePugachevsCobra(PugachevsCobra.Get());
        if (ac->BoosterEffectOn(E::LoopTheLoop))
            ac->DeActivateLoopTheLoopBooster(LoopTheLoop.Get());
    }
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
    isBoosterActive = false;
    currentBooster.Reset();
    for (Booster* b : {Speed.Get(), WingSmoke.Get(), Shield.Get(), BarrelRoll.Get(), KnifeEdgeFlight.Get(),
                       PugachevsCobra.Get(), LoopTheLoop.Get()})
        if (b)
            b->soundOn = false;
}

void BoostersController::SetBoosterSound(Booster* booster, bool on)
{
    if (booster)
        booster->soundOn = on;
}
} // namespace sky
