/*
 * Stages the engine failure in two steps: TriggerEngineBlow resets the boosters and schedules
 * EngineBlow, which makes the switch after initialWait. EngineBlow raises the EngineBlown flag,
 * stops the fans, hangs the aircraft's effects under the shaking transform and turns on fire,
 * sounds, camera noise and the dashboard warning. SetEngineBlownSFX works only once that flag is
 * up, and StopTurbulance ends the camera noise alone, leaving the rest of the failure running.
 */
#include "flight/EngineBlownController.h"
#include "progress/Screens.h"

#include "engine/audio/AudioSource.h"
#include "flight/AeroplaneController.h"
#include "flight/CameraNoise.h"
#include "flight/GameController.h"
#include "flight/MissionHooks.h"

namespace sky
{
void EngineBlownController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, initialWait);
    SKY_FIELD(v, TurbulanceParent);
    SKY_FIELD(v, PlaneTurbulance);
    SKY_FIELD(v, Trails);
    SKY_FIELD(v, Lights);
    SKY_FIELD(v, AllFans);
    SKY_FIELD(v, FireParticles);
    SKY_FIELD(v, AllSFX);
}

void EngineBlownController::TriggerEngineBlow()
{
    if (BoosterHooks* boosters = BoosterHooks::Existing())
        boosters->ResetAllBoosters();
    SKY_INVOKE(EngineBlow, initialWait);
}

void EngineBlownController::EngineBlow()
{
    // Must come before SetEngineBlownSFX below, which returns at once while this flag is false.
    EngineBlown = true;
    for (const Ref<GameObject>& fan : AllFans)
        if (GameObject* g = fan.Get())
            g->SetActive(false);
    GameController* gc = GameController::Instance.Get();
    // The component lookup is the fallback for a missing GameController only; a GameController
    // without an aircraft leaves this null and the block below is skipped.
    m_AeroplaneController = gc ? gc->aeroplaneController.Get() : GetComponent<AeroplaneController>();
    Transform* shaker = TurbulanceParent.Get();
    if (AeroplaneController* ac = m_AeroplaneController.Get(); ac && shaker)
    {
        // As children of the shaker these effects move with the shaking body instead of staying
        // still beside it.
        for (const Ref<GameObject>* r :
             {&ac->m_SpeedBoosterExaust, &ac->m_ShieldObj, &ac->m_WingSmokeObj, &ac->m_WingSmokeBarrelRoll,
              &ac->m_WingSmokeKnifeEdge, &ac->m_WingSmokePugachevsCobra, &ac->m_WingSmokeLoopTheLoop})
            if (GameObject* g = r->Get())
                g->transform()->SetParent(shaker, true);
    }
    if (shaker)
    {
        if (GameObject* g = Trails.Get())
            g->transform()->SetParent(shaker, true);
        if (GameObject* g = Lights.Get())
            g->transform()->SetParent(shaker, true);
    }
    SetEngineBlownSFX(true);
    if (GameObject* g = FireParticles.Get())
        g->SetActive(true);
    if (CameraNoise* n = PlaneTurbulance.Get())
        n->SetEnabled(true);
    if (Dashboard* d = Dashboard::Existing())
        d->SetEngineLostWarning(true);
}

void EngineBlownController::SetEngineBlownSFX(bool state)
{
    // Before the failure neither value of state has an effect, so a caller may ask for silence at
    // any time.
    if (!EngineBlown)
        return;
    for (const Ref<GameObject>& s : AllSFX)
        if (GameObject* g = s.Get())
        {
            g->SetActive(state);
            for (AudioSource* src : g->GetComponents<AudioSource>())
            {
                src->SetEnabled(state);
                src->mute = !state;
            }
        }
}

void EngineBlownController::StopTurbulance()
{
    if (CameraNoise* n = PlaneTurbulance.Get())
        n->SetEnabled(false);
}
} // namespace sky
