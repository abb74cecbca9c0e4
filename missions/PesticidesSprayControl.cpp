/*
 * Switches the scene to the spraying film: sprayer and border on, general camera off, the shared
 * cut-scene flag raised and the player's aircraft model hidden.
 */
#include "missions/PesticidesSprayControl.h"
#include "progress/Screens.h"

#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "progress/StaticVariables.h"

namespace sky
{
// Each reference is checked separately, so a missing one skips only its own step.
void PesticidesSprayControl::ActivateHeliSprayAnim()
{
    if (GameObject* g = SprayingHeli.Get())
        g->SetActive(true);
    if (GameObject* g = GeneralAnimCam.Get())
        g->SetActive(false);
    if (GamePlayHud* hud = GamePlayHud::Existing())
        if (GameObject* border = hud->PanelObject(GamePlayHud::Panel::CutSceneBorder))
            border->SetActive(true);
    StaticVariables::CutSceneActive = true;
    GameController* gc = GameController::Instance.Get();
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
        ac->SetPlane_OnlyModelVisibility(false);
}
} // namespace sky
