/*
 * Shows one tutorial prompt at a time and decides which input answers it. PlayTutorial sets the
 * HUD up for a key, and CutoutTutorial lifts the control that ControlFor picks, remembering its
 * parent and sibling index until ReorderTutorial puts it back. Inputs arrive at ProcessThisInput;
 * one that matches the current key raises the event the lessons listen to, but the display stays
 * until "Default" is played. While a lesson holds the game frozen, it polls PromptControlAvailable
 * to learn whether an answer is still possible.
 */
#include "tutorials/TutorialController.h"

#include "boosters/BoostersController.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "missions/MissionWaypoint.h"
#include "progress/PersistenGameData.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"
#include "tutorials/TutorialHint.h"

namespace sky
{
// Lists the references that come from the scene. The state of a running prompt, such as the
// current key, the lifted object and its old place, is left out.
void TutorialController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Animator);
    SKY_FIELD(v, m_TutorialText);
    SKY_FIELD(v, TutorialOkayButton);
    SKY_FIELD(v, m_JoyStickPosition);
    SKY_FIELD(v, m_ThrottlePositionJT);
    SKY_FIELD(v, m_ThrottlePositionTT);
    SKY_FIELD(v, m_BrakePositionJT);
    SKY_FIELD(v, m_BrakePositionTT);
    SKY_FIELD(v, m_SpeedMultiplierPos);
    SKY_FIELD(v, m_BoosterTutorialPos);
    SKY_FIELD(v, m_PauseButton);
    SKY_FIELD(v, m_CameraButton);
    SKY_FIELD(v, m_JoytickCutoutImg);
    SKY_FIELD(v, m_TiltCutoutImg);
    SKY_FIELD(v, m_ActionsBlockerImgJT);
    SKY_FIELD(v, m_ActionsBlockerImgTT);
    SKY_FIELD(v, m_LiftedControls);
}

namespace
{
AeroplaneController* Aircraft()
{
    GameController* gc = GameController::Instance.Get();
    return gc ? gc->aeroplaneController.Get() : nullptr;
}

bool TakenFlight()
{
    AeroplaneController* ac = Aircraft();
    return ac && ac->m_HasTakenFlight;
}

void SpeedPanel(bool state)
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->SetPanelActive(GamePlayHud::Panel::SpeedX, state);
}

void BoostersPanel(bool state)
{
    if (ControlsController* cc = ControlsController::Existing())
        cc->SetBoostersPanel(state);
}

// Matching on a part of the key lets "ThrottleAnimation", "ThrottleTakeOff" and "ThrottleLanding"
// share one control.
bool Has(const std::string& key, const char* part) { return key.find(part) != std::string::npos; }
} // namespace

void TutorialController::RestoreWaypoint()
{
    MissionWaypoint* wp = MissionWaypoint::Existing();
    if (!wp)
        return;
    // PointerState holds what PlayTutorial saw when the prompt began, and is cleared as it is
    // used.
    if (wp->PointerState)
    {
        wp->PointerState = false;
        if (GameObject* g = wp->WaypointObject.Get())
            g->SetActive(true);
    }
    else if (GameObject* g = wp->WaypointObject.Get())
        g->SetActive(false);
}

void TutorialController::PlayTutorial(const std::string& key, const std::string& instructions)
{
    onGoingTutorial = key != "Default";
    if (GameObject* box = m_TutorialText.Get())
        box->SetActive(onGoingTutorial);
    if (onGoingTutorial)
    {
        if (BoostersController* b = BoostersController::Existing())
            b->ResetAllBoosters();
        if (MissionWaypoint* wp = MissionWaypoint::Existing())
        {
            GameObject* g = wp->WaypointObject.Get();
            // Saved before the waypoint is hidden; RestoreWaypoint depends on it.
            wp->PointerState = g && g->activeSelf();
            if (wp->PointerState)
                g->SetActive(false);
        }
        for (Button* b : {m_PauseButton.Get(), m_CameraButton.Get()})
            if (b)
                b->SetInteractable(false);
        // The speed prompts keep their panel because the button they ask for sits there; the
        // booster prompt keeps its row for the same reason.
        if (key != "SpeedMultiplierOn" && key != "SpeedMultiplierOff")
            SpeedPanel(false);
        if (key != "BoosterTutorial")
            BoostersPanel(false);
        CutoutTutorial(key);
        // Recorded on showing, not on answering. The altitude lesson relies on this to recognise a
        // prompt that was seen but never answered.
        if (PersistenGameData* data = PersistenGameData::Existing())
            data->AddCompletedTutorial(key);
    }
    else
    {
        for (Button* b : {m_PauseButton.Get(), m_CameraButton.Get()})
            if (b)
                b->SetInteractable(true);
        // On the ground both panels stay as they are, since they belong to flight.
        if (TakenFlight())
        {
            SpeedPanel(true);
            BoostersPanel(true);
        }
        // Both images are switched off whatever the scheme, so a change of scheme during the
        // prompt leaves neither on.
        for (Image* img : {m_JoytickCutoutImg.Get(), m_TiltCutoutImg.Get()})
            if (img)
                img->SetEnabled(false);
        ReorderTutorial();
    }
    if (GameObject* box = m_TutorialText.Get())
        if (Text* t = box->GetComponentInChildren<Text>(true))
            t->SetText(instructions);
    m_CurrentTutorial = key;
    if (TutorialHint* hint = m_Animator.Get())
        hint->Play(key);
}

void TutorialController::StopTutorial()
{
    // Clears the display first, which also returns a lifted control to its place, and only then
    // lets time run again.
    PlayTutorial("Default", "");
    if (GameObject* ok = TutorialOkayButton.Get())
        ok->SetActive(false);
    RestoreWaypoint();
    Time::SetTimeScale(StaticVariables::currentTimeScale);
    if (TakenFlight())
        BoostersPanel(true);
}

// With the stick scheme, "LandingJoyStick" gives the stick and "BrakesAnimation" the brake. With
// tilt, "TakeOffTilt" matches nothing and gives null. With no scheme the result is null even for
// the speed and booster keys.
RectTransform* TutorialController::ControlFor(const std::string& key) const
{
    ControlsController* cc = ControlsController::Existing();
    Enums::ControlType scheme = cc ? cc->ControlType() : Enums::ControlType::Off;
    RectTransform* control = nullptr;
    // The tests run in this order; a later match replaces an earlier one.
    if (scheme == Enums::ControlType::JoyStick)
    {
        if (Has(key, "JoyStick"))
            control = m_JoyStickPosition.Get();
        if (Has(key, "Throttle"))
            control = m_ThrottlePositionJT.Get();
        if (Has(key, "Brakes"))
            control = m_BrakePositionJT.Get();
    }
    else if (scheme == Enums::ControlType::Tilt)
    {
        if (Has(key, "Throttle"))
            control = m_ThrottlePositionTT.Get();
        if (Has(key, "Brakes"))
            control = m_BrakePositionTT.Get();
    }
    else
        return nullptr;
    if (Has(key, "SpeedMultiplier"))
        control = m_SpeedMultiplierPos.Get();
    if (Has(key, "BoosterTutorial"))
        control = m_BoosterTutorialPos.Get();
    return control;
}

void TutorialController::CutoutTutorial(const std::string& key)
{
    ControlsController* cc = ControlsController::Existing();
    Enums::ControlType scheme = cc ? cc->ControlType() : Enums::ControlType::Off;
    if (scheme == Enums::ControlType::JoyStick)
    {
        // Remembered so that ReorderTutorial can switch off the blocker without asking for the
        // scheme again.
        m_CurrentActiveBlocker = m_ActionsBlockerImgJT;
        if (Image* img = m_JoytickCutoutImg.Get())
            img->SetEnabled(true);
    }
    else if (scheme == Enums::ControlType::Tilt)
    {
        m_CurrentActiveBlocker = m_ActionsBlockerImgTT;
        if (Image* img = m_TiltCutoutImg.Get())
            img->SetEnabled(true);
    }
    RectTransform* control = ControlFor(key);
    // Prompts without a control, such as the camera's, never raise the blocker, which would
    // otherwise cover the screen with nothing above it to touch.
    if (!control)
        return;
    // A control still lifted from an earlier prompt goes home first; otherwise its saved parent
    // and index would be overwritten below.
    ReorderTutorial();
    Transform* t = control->transform();
    // Index and parent are read before the move, because SetParent changes both.
    m_PreviousPositionIndex = t->GetSiblingIndex();
    m_LiftedFrom = t->parent();
    // Without the overlay's holder, the control moves to the end of its own parent, where it is
    // drawn over its siblings.
    if (Transform* lifted = m_LiftedControls.Get())
        t->SetParent(lifted, true);
    else
        t->SetAsLastSibling();
    objectToMove = control->gameObject();
    if (GameObject* blocker = m_CurrentActiveBlocker.Get())
        blocker->SetActive(true);
}

void TutorialController::ReorderTutorial()
{
    GameObject* moved = objectToMove.Get();
    // Nothing is lifted, so there is nothing to undo; this is why the method can be called before
    // each lift and on each clear.
    if (!moved)
        return;
    if (GameObject* blocker = m_CurrentActiveBlocker.Get())
        blocker->SetActive(false);
    Transform* t = moved->transform();
    if (Transform* home = m_LiftedFrom.Get(); home && t->parent() != home)
        t->SetParent(home, true);
    // The index counts within a parent, so it is set after the control is home. A control taken
    // from index 2 rejoins its siblings and is then moved back to 2.
    t->SetSiblingIndex(m_PreviousPositionIndex);
    objectToMove.Reset();
    m_LiftedFrom.Reset();
}

bool TutorialController::PromptControlAvailable() const
{
    // No prompt is waiting, or its answer has just come in, so there is no control to miss.
    if (!onGoingTutorial)
        return true;
    const std::string& key = m_CurrentTutorial;
    // The okay button answers the altitude prompt; the camera prompt is any drag of the view.
    if (key == "AltitudeTutorial")
    {
        GameObject* ok = TutorialOkayButton.Get();
        return ok && ok->activeInHierarchy();
    }
    if (key == "CameraRotationAnimation")
        return true;
    RectTransform* control = ControlFor(key);
    // A key that needs a control of the HUD while no scheme shows can never be answered.
    ControlsController* cc = ControlsController::Existing();
    // "TiltRollAnimation" contains none of these parts and passes. "JoyStickPitch" does need a
    // control, so if the scheme has changed to tilt, ControlFor gives null and the answer is
    // false.
    bool needsControl = Has(key, "JoyStick") || Has(key, "Throttle") || Has(key, "Brakes") ||
                        Has(key, "SpeedMultiplier") || Has(key, "BoosterTutorial");
    if (!needsControl)
        return true;
    if (!cc || cc->ControlType() == Enums::ControlType::Off)
        return false;
    // Tested through the hierarchy, so a control that is itself active but sits in a hidden panel
    // counts as unavailable.
    return control && control->gameObject()->activeInHierarchy();
}

void TutorialController::InteractedWithTutorial()
{
    // Listeners run while onGoingTutorial is still true. The lesson's handler only raises a flag,
    // so its script clears the prompt later, after this method has finished.
    OnInteractedWithTutorial.Invoke();
    onGoingTutorial = false;
}

void TutorialController::ProcessThisInput(const std::string& key)
{
    // The key must match exactly, and once a prompt is answered, repeats of the same input are
    // ignored.
    if (key != m_CurrentTutorial || !onGoingTutorial)
        return;
    InteractedWithTutorial();
    if (key == "AltitudeTutorial" || key == "BoosterTutorial")
    {
        // The two once-per-player lessons look for these keys with HasKey. The indicator comes
        // back here because the altitude lesson hid it before its prompt.
        PlayerPrefs::SetInt(key, 1);
        if (MissionWaypoint* w = MissionWaypoint::Existing())
            w->SetWayPointIndicator(true);
    }
}
} // namespace sky
