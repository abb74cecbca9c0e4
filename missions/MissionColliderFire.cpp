/*
 * Shrinks a fire under water hits and, when it has gone out, reports it to the mission. A hit
 * detaches the ring once and starts the scale routine if none is running; the routine's end
 * callback leads to FireOut, which in turn schedules TriggerFinalAnim. That last step either hands
 * the aircraft back for another drop or closes the flight down, so the report comes after the
 * shrinking and the final delay have both passed.
 */
#include "missions/MissionColliderFire.h"
#include "progress/Screens.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "missions/InteractionManager.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky
{
void MissionColliderFire::Visit(FieldVisitor& v)
{
    MissionCollider::Visit(v);
    SKY_FIELD(v, OuterFireIndicator);
    SKY_FIELD(v, ScaleDown_Duration);
    SKY_FIELD(v, Final_Delay);
}

void MissionColliderFire::OnParticleCollision(GameObject* /*other*/)
{
    if (!once)
    {
        if (GameObject* ring = OuterFireIndicator.Get())
            ring->transform()->SetParent(nullptr, true);
        once = true;
    }
    MarkParticleHit();
    // Hits arriving while the routine runs only mark themselves above. Starting a second routine
    // would scale the same transform twice and call FireOut twice.
    if (!routine.IsRunning())
        // Out of the routine before the fire's object goes: it takes its routines with it.
        routine = StartCoroutine(ScaleUpAndDown(transform(), Vector3(), ScaleDown_Duration,
                                                [this] { Invoke("FireOut", 0, [this] { FireOut(); }); }));
}

void MissionColliderFire::FireOut()
{
    gameObject()->SetActive(false);
    if (MissionsManager* mm = MissionsManager::Existing())
        if (InteractionManager* im = mm->interactionManager.Get())
            im->ToggleCurrentConstantDrop();
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->SetPanelActive(GamePlayHud::Panel::InGameUI, false);
    // The references are fetched before aeroplaneController is read, both here and later in
    // TriggerFinalAnim.
    FetchReferences();
    if (AeroplaneController* ac = aeroplaneController.Get())
        ac->Mobilize();
    // Delayed calls outlive the object's deactivation.
    Invoke("TriggerFinalAnim", Final_Delay, [this] { TriggerFinalAnim(); });
}

void MissionColliderFire::TriggerFinalAnim()
{
    // The report comes before the checks below, so IsCompleted is read with this fire already
    // reported. Without an active drop animation the report is all that happens.
    Report(nullptr);
    if (!StaticVariables::DropAnimActive)
        return;
    ScreenFade::TriggerFadeInOutIfAny();
    // The ring was detached from this object, so deactivating the fire in FireOut did not hide it.
    SetActiveIf(OuterFireIndicator, false);
    // More fires to fight: the aircraft is handed back for the next one, as after a drop.
    MissionsManager* mm = MissionsManager::Existing();
    Mission* catalogue = mm ? mm->GetCurrentMission() : nullptr;
    Quest* q = Quest::Existing();
    Mission* running = q ? q->m_Mission.Get() : nullptr;
    // Both missions must be found for the early return; if either is missing, the flight goes on
    // to its ending.
    if (catalogue && catalogue->MultipleOnceDrops && running && !running->IsCompleted)
    {
        if (GameController* gc = GameController::Instance.Get())
            gc->ResumeNextDrop();
        return;
    }
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
    if (GamePlayHud* hud = GamePlayHud::Existing())
    {
        hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, false);
        hud->SetInstructionsVisible(false);
    }
    if (ScreenManager* sc = ScreenManager::Existing())
        SetActiveIf(sc->MainPlaneCam(), true);
    if (AeroplaneController* ac = aeroplaneController.Get())
        ac->SetPlane_OnlyModelVisibility(true);
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
}
} // namespace sky
