/*
 * Turns a spray hit on a field into one objective report after a wait. Each hit runs its own Spray
 * routine: it sets up the cutscene view if the drop animation is active, waits, and then the first
 * routine to get through reports the field. In a mission of several drops that routine also hands
 * the aircraft back before the field is deactivated.
 */
#include "missions/MissionColliderPesticide.h"
#include "progress/Screens.h"

#include "engine/physics/Collider.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "missions/InteractionManager.h"
#include "missions/MissionsManager.h"
#include "progress/StaticVariables.h"

namespace sky
{
void MissionColliderPesticide::Visit(FieldVisitor& v)
{
    MissionCollider::Visit(v);
    SKY_FIELD(v, waitBeforeObjectiveDone);
}

void MissionColliderPesticide::OnParticleCollision(GameObject* /*other*/) { StartCoroutine(Spray()); }

Routine MissionColliderPesticide::Spray()
{
    FetchReferences();
    // This part runs before m_Done is looked at, so it is repeated for every hit that starts a
    // routine, not just for the one that reports.
    if (StaticVariables::DropAnimActive)
    {
        GamePlayHud* hud = GamePlayHud::Existing();
        if (hud)
            hud->SetPanelActive(GamePlayHud::Panel::CutSceneBorder, true);
        StaticVariables::CutSceneActive = true;
        if (ControlsController* cc = ControlsController::Existing())
            cc->TurnOffControlsForGameEnd();
        if (hud)
        {
            hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, false);
            hud->SetPanelActive(GamePlayHud::Panel::InGameUI, false);
            hud->SetInstructionsVisible(false);
        }
        if (GameSpeedScaler* s = GameSpeedScaler::Existing())
            s->SetToNormal();
    }
    co_await WaitForSeconds{waitBeforeObjectiveDone};
    if (m_Done)
        co_return;
    // Set before the report and the toggle below, so that both happen once per field however many
    // waits are pending.
    m_Done = true;
    if (Collider* c = collider.Get())
        c->SetEnabled(false);
    Report(gameObject());
    MissionsManager* mm = MissionsManager::Existing();
    Mission* catalogue = mm ? mm->GetCurrentMission() : nullptr;
    // A non-null catalogue implies a non-null mm, which is why mm is used below without another
    // check.
    if (StaticVariables::DropAnimActive && catalogue && catalogue->MultipleOnceDrops)
    {
        if (InteractionManager* im = mm->interactionManager.Get())
            im->ToggleCurrentConstantDrop();
        if (ScreenManager* sc = ScreenManager::Existing())
            SetActiveIf(sc->MainPlaneCam(), true);
        if (AeroplaneController* ac = aeroplaneController.Get())
            ac->SetPlane_OnlyModelVisibility(true);
        if (GameController* gc = GameController::Instance.Get())
            gc->ResumeNextSpray();
    }
    // The field goes (and its other waits with it) once this routine is done.
    Invoke("FieldDone", 0, [this] { gameObject()->SetActive(false); });
}
} // namespace sky
