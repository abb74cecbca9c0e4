// The dashboard's context action button and camera button.
#include "cameras/AlternateCam.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flight/AeroplaneController.h"
#include "flight/CameraConfig.h"
#include "flight/MissionHooks.h"
#include "hud/DashboardController.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Sets position only where there is a RectTransform, but the rotation in either case; x and y
// angles are reset to 0.
void Place(GameObject* g, Vector2 pos, float degrees)
{
    if (!g)
        return;
    if (auto* rt = g->GetComponent<RectTransform>())
        rt->SetAnchoredPosition(pos);
    g->transform()->SetLocalEulerAngles({0, 0, degrees});
}

void SetActiveIfAny(const Ref<GameObject>& g, bool state)
{
    if (GameObject* o = g.Get())
        o->SetActive(state);
}
} // namespace

// Shows the action button with the look the current mission's drop type calls for and makes
// `action` its only click handler. An empty action leaves the button visible with no handler.
void DashboardController::ActivateActionButton(std::function<void()> action)
{
    StaticVariables::AiPlaneDestroyed = false;
    Button* button = m_ActionButton.Get();
    // The assigned object wins, and the button's own object stands in when none is assigned.
    // DeactivateButton picks it the same way, so both act on the same object.
    GameObject* object = m_ActionButtonObject ? m_ActionButtonObject.Get() : (button ? button->gameObject() : nullptr);
    // The default placement comes first so that a missile placement from an earlier activation
    // does not carry over to another drop type.
    Place(object, m_ActionButtonDefaultPos, m_ActionButtonDefaultRot);
    if (button)
    {
        // Listeners pile up otherwise, and one press would also run the actions of earlier
        // activations.
        button->onClick.RemoveAllListeners();
        if (action)
            button->onClick.AddListener(std::move(action));
    }
    // All icons go off before the switch turns on the one that fits, so icons of two drop types
    // never show together.
    SetActiveIfAny(m_ActionButtonDropWater, false);
    SetActiveIfAny(m_ActionButtonMissile, false);
    SetActiveIfAny(m_ActionButtonAirDrop, false);
    MissionsManager* mm = MissionsManager::Existing();
    Mission* mission = mm ? mm->GetCurrentMission() : nullptr;
    // With no manager or no current mission the type counts as None, which shows the button
    // without a drop icon.
    switch (mission ? mission->DropType : Enums::DropType::None)
    {
    case Enums::DropType::AirDrop: SetActiveIfAny(m_ActionButtonAirDrop, true); break;
    case Enums::DropType::SprayWater:
    case Enums::DropType::SprayPesticides: SetActiveIfAny(m_ActionButtonDropWater, true); break;
    case Enums::DropType::Missile:
        Place(object, m_ActionButtonMissilePos, m_ActionButtonMissileRot);
        SetActiveIfAny(m_ActionBtn_Hand, false);
        SetActiveIfAny(m_ActionButtonMissile, true);
        break;
    case Enums::DropType::None: break;
    }
    if (object)
        object->SetActive(true);
}

void DashboardController::DeactivateButton()
{
    Button* button = m_ActionButton.Get();
    GameObject* object = m_ActionButtonObject ? m_ActionButtonObject.Get() : (button ? button->gameObject() : nullptr);
    if (!object)
        return;
    // Hiding goes with dropping the click handlers, so a finished action is not kept for the next
    // time; ActivateActionButton has to set it again.
    object->SetActive(false);
    SetActiveIfAny(m_ActionButtonDropWater, false);
    SetActiveIfAny(m_ActionButtonMissile, false);
    if (button)
        button->onClick.RemoveAllListeners();
}

namespace
{
// The component on the rig itself is preferred, and its children are searched only when it has
// none.
AlternateCam* RigAlternateCam(GameObject* rig)
{
    if (!rig)
        return nullptr;
    if (AlternateCam* a = rig->GetComponent<AlternateCam>())
        return a;
    return rig->GetComponentInChildren<AlternateCam>(true);
}
} // namespace

// CameraConfig on the aircraft chooses the next viewpoint and the camera rig is then pointed at
// it. Without an aircraft or its config the view stays as it is.
void DashboardController::ToggleCam()
{
    AeroplaneController* ac = m_AeroplaneController.Get();
    CameraConfig* config = ac ? ac->GetComponent<CameraConfig>() : nullptr;
    if (!config)
        return;
    Transform* view = config->ToggleCam();
    if (AlternateCam* alt = RigAlternateCam(m_MainCamera.Get()))
        alt->SetTarget(view);
}

// Resets both halves of the camera state, the aircraft's choice of viewpoint and the rig's target,
// so that the next ToggleCam starts from matching states.
void DashboardController::ResetCams()
{
    AeroplaneController* ac = m_AeroplaneController.Get();
    if (CameraConfig* config = ac ? ac->GetComponent<CameraConfig>() : nullptr)
        config->ResetCam();
    // Only a viewpoint in use is left: leaving one puts back the placement saved on entering
    // it, and in the main view there is none saved.
    if (AlternateCam* alt = RigAlternateCam(m_MainCamera.Get()); alt && alt->enabled())
        alt->SetTarget(nullptr);
}
} // namespace sky
