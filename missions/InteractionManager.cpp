/*
 * Keeps a table from objective index to what the aircraft can do there, and turns nearness events
 * into an offered action that a button press runs. An objective update makes SetupInteractable
 * subscribe a near handler; that handler offers the action and swaps itself for a far handler,
 * which withdraws the offer and swaps back. SetupDictionary has to fill the table first, since an
 * objective without a record is skipped. m_Interactable and currentActiveInteractableKey outlive a
 * change of objective, which lets one spray serve several of them.
 */
#include "missions/InteractionManager.h"
#include "progress/Screens.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "flight/AeroplaneController.h"
#include "flight/CameraNoise.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/GameController.h"
#include "missions/LookAtConstraint.h"
#include "missions/MissionCollider.h"
#include "missions/MissionWaypoint.h"
#include "missions/MissionsManager.h"
#include "missions/ObjectiveRange.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky
{
using Kind = Enums::InteractableObjectType;

void InteractionManager::OnEnable()
{
    onceDroped = false;
    Subscribe(true);
}

void InteractionManager::OnDisable()
{
    Subscribe(false);
    HideAction();
}

void InteractionManager::OnDestroy() { Subscribe(false); }

// m_Listening makes repeated calls harmless: OnDisable and OnDestroy both unsubscribe, and
// whichever comes second returns at once.
void InteractionManager::Subscribe(bool on)
{
    if (on == m_Listening)
        return;
    m_Listening = on;
    if (on)
    {
        Mission::ObjectiveUpdatedCallback.Add(this, &InteractionManager::SetupInteractable);
        AeroplaneController::OnObjectiveCompleted.Add(this, &InteractionManager::OnCheckPointReached);
        AeroplaneController::PlaneInstantiated.Add(this, &InteractionManager::GetPlane);
        GamePlayHud::OnMissionRestartSelected.Add(this, &InteractionManager::MissionRestarted);
        Quest::OnMissionStatusChanged.Add(this, &InteractionManager::MissionStatusChanged);
        return;
    }
    Mission::ObjectiveUpdatedCallback.Remove(this, &InteractionManager::SetupInteractable);
    AeroplaneController::OnObjectiveCompleted.Remove(this, &InteractionManager::OnCheckPointReached);
    AeroplaneController::PlaneInstantiated.Remove(this, &InteractionManager::GetPlane);
    GamePlayHud::OnMissionRestartSelected.Remove(this, &InteractionManager::MissionRestarted);
    Quest::OnMissionStatusChanged.Remove(this, &InteractionManager::MissionStatusChanged);
    // The nearness handlers are added as the mission goes on, not in the branch above. Which of
    // the four are registered depends on the objective and the distance, so all four are removed.
    MissionWaypoint::PlaneNearby.Remove(this, &InteractionManager::DropLocationNearby);
    MissionWaypoint::PlaneNearby.Remove(this, &InteractionManager::MissileFire);
    MissionWaypoint::PlaneGoneFar.Remove(this, &InteractionManager::OnGoneFar);
    MissionWaypoint::PlaneGoneFar.Remove(this, &InteractionManager::OnGoneFarFromFire);
}

void InteractionManager::MissionRestarted() { World::Destroy(this); }

void InteractionManager::MissionStatusChanged(std::string status, int /*number*/)
{
    // Other statuses change nothing here. After an ending m_Listening stays true, so a later
    // disable still runs the removals in Subscribe and drops the status subscription too.
    if (status != "Failed" && status != "Complete")
        return;
    HideAction();
    Mission::ObjectiveUpdatedCallback.Remove(this, &InteractionManager::SetupInteractable);
    AeroplaneController::OnObjectiveCompleted.Remove(this, &InteractionManager::OnCheckPointReached);
    AeroplaneController::PlaneInstantiated.Remove(this, &InteractionManager::GetPlane);
    GamePlayHud::OnMissionRestartSelected.Remove(this, &InteractionManager::MissionRestarted);
    MissionWaypoint::PlaneNearby.Remove(this, &InteractionManager::DropLocationNearby);
    MissionWaypoint::PlaneNearby.Remove(this, &InteractionManager::MissileFire);
    MissionWaypoint::PlaneGoneFar.Remove(this, &InteractionManager::OnGoneFar);
    MissionWaypoint::PlaneGoneFar.Remove(this, &InteractionManager::OnGoneFarFromFire);
}

// Keys are positions in the objective list, not a running count of records. With objects on
// objectives 1 and 3 the keys are 1 and 3, and Entry(2) returns null.
void InteractionManager::SetupDictionary(std::vector<Objective>& objectives)
{
    m_InteractableObjectsDict.clear();
    for (size_t i = 0; i < objectives.size(); ++i)
        if (!objectives[i].InteractableObject.Empty())
            m_InteractableObjectsDict.emplace(static_cast<int>(i), Interactable(objectives[i]));
}

Mission* InteractionManager::Running() const
{
    Quest* q = Quest::Existing();
    return q ? q->m_Mission.Get() : nullptr;
}

// Uses find because operator[] would insert an empty record for an unknown key. The pointer stays
// valid until SetupDictionary clears the map. Key -1, meaning no spray yet, matches nothing, as
// keys start at 0.
Interactable* InteractionManager::Entry(int key)
{
    auto it = m_InteractableObjectsDict.find(key);
    return it == m_InteractableObjectsDict.end() ? nullptr : &it->second;
}

AeroplaneController* InteractionManager::Plane()
{
    // The aircraft announced through GetPlane is preferred; the game controller's is fetched when
    // none has been announced or the handle has gone empty.
    if (!m_PlayerPlane)
        if (GameController* gc = GameController::Instance.Get())
            m_PlayerPlane = gc->aeroplaneController;
    return m_PlayerPlane.Get();
}

void InteractionManager::GetPlane(AeroplaneController* ac) { m_PlayerPlane = ac; }

void InteractionManager::SetupInteractable(Objective* /*objective*/, int currentAmount, bool /*isMultiCheckpoints*/)
{
    // Each new objective allows a DropOnce again. currentAmount is the index of the objective now
    // current and so the key of its record.
    onceDroped = false;
    Interactable* entry = Entry(currentAmount);
    if (!entry)
        return;
    switch (entry->m_InteractableObjectType)
    {
    case Kind::Pick:
    {
        GameObject* location = entry->m_Position.Get();
        // The object is placed by the same rule as a drop, 10 below the location in the location's
        // frame, but gets no collider added.
        entry->m_ToBePickedObject =
            location ? InstantiateInteractable(entry->m_InteractableObject, location->transform(), false) : nullptr;
        break;
    }
    case Kind::ConstantDrop:
        // The last drop already used this template, so the record is left alone and no further
        // PlaneNearby subscription is made. The spray stays under the key it was created with.
        if (m_Interactable == entry->m_InteractableObject.Path())
            break; // the spray is set up already
        [[fallthrough]];
    case Kind::Drop:
    case Kind::DropOnce:
        // Back to the template, so the first drop at this objective is made from the prefab and
        // not from an object left by an earlier visit.
        entry->m_DropFromTemplate = true;
        entry->m_ToBeDroppedObject.Reset();
        MissionWaypoint::PlaneNearby.Add(this, &InteractionManager::DropLocationNearby);
        break;
    case Kind::MissileFire: MissionWaypoint::PlaneNearby.Add(this, &InteractionManager::MissileFire); break;
    default: break;
    }
}

GameObject* InteractionManager::InstantiateInteractable(const PrefabRef& source, Transform* position, bool addCollider)
{
    std::shared_ptr<Prefab> p = source.Get();
    if (!p || !position)
        return nullptr;
    GameObject* copy = Instantiate(*p);
    if (!copy)
        return nullptr;
    // TransformPoint works in the frame of the given transform, so the offset turns with it: under
    // a level, unscaled aircraft at height 300 the copy appears at 290, while under one rolled on
    // its side it appears beside it.
    copy->transform()->SetPosition(position->TransformPoint(Vector3(0, -10, 0)));
    if (addCollider && !copy->GetComponent<MissionCollider>())
        copy->AddComponent<MissionCollider>();
    return copy;
}

GameObject* InteractionManager::InstantiateInteractable(GameObject* source, Transform* position, bool addCollider)
{
    if (!source || !position)
        return nullptr;
    // The source here is an object already in the scene, so the copy takes its present rotation,
    // not the aircraft's.
    GameObject* copy =
        Instantiate(source, position->TransformPoint(Vector3(0, -10, 0)), source->transform()->rotation());
    if (copy && addCollider && !copy->GetComponent<MissionCollider>())
        copy->AddComponent<MissionCollider>();
    return copy;
}

void InteractionManager::OfferAction(void (InteractionManager::*action)())
{
    // The offer is kept here as well as on the dashboard, so the virtual button works in a cockpit
    // without an action button. HideAction has to clear both.
    m_Offered = [this, action] { (this->*action)(); };
    if (Dashboard* d = Dashboard::Existing())
        d->ActivateActionButton([this, action] { (this->*action)(); });
}

void InteractionManager::HideAction()
{
    m_Offered = nullptr;
    if (Dashboard* d = Dashboard::Existing())
        d->DeactivateButton();
}

void InteractionManager::DropLocationNearby()
{
    dropOffered = true;
    Mission* m = Running();
    Interactable* entry = m ? Entry(m->CurrentAmount) : nullptr;
    // With no usable record the near handler stays subscribed, so the next nearness event tries
    // again.
    if (!entry || entry->m_InteractableObjectType == Kind::None)
    {
        HideAction();
        return;
    }
    OfferAction(&InteractionManager::DropInteractable);
    // The swap matters because nearness can be raised every frame: once offered, further near
    // events no longer reach this handler, and a press that hides the button is not undone a frame
    // later.
    MissionWaypoint::PlaneNearby.Remove(this, &InteractionManager::DropLocationNearby);
    MissionWaypoint::PlaneGoneFar.Add(this, &InteractionManager::OnGoneFar);
}

// Reverses the swap made in DropLocationNearby, ready for the next approach, and switches off a
// running spray when the aircraft leaves the range.
void InteractionManager::OnGoneFar()
{
    MissionWaypoint::PlaneNearby.Add(this, &InteractionManager::DropLocationNearby);
    HideAction();
    TurnConstantDrop(false);
    MissionWaypoint::PlaneGoneFar.Remove(this, &InteractionManager::OnGoneFar);
}

// The same swap as for drops, but with a far handler of its own, which re-adds the missile handler
// and has no spray to switch off.
void InteractionManager::MissileFire()
{
    Mission* m = Running();
    Interactable* entry = m ? Entry(m->CurrentAmount) : nullptr;
    if (!entry || entry->m_InteractableObjectType == Kind::None)
    {
        HideAction();
        return;
    }
    OfferAction(&InteractionManager::FireMissile);
    MissionWaypoint::PlaneNearby.Remove(this, &InteractionManager::MissileFire);
    MissionWaypoint::PlaneGoneFar.Add(this, &InteractionManager::OnGoneFarFromFire);
}

void InteractionManager::OnGoneFarFromFire()
{
    MissionWaypoint::PlaneNearby.Add(this, &InteractionManager::MissileFire);
    HideAction();
    MissionWaypoint::PlaneGoneFar.Remove(this, &InteractionManager::OnGoneFarFromFire);
}

// The offer is left standing, so each press fires another missile until the aircraft goes out of
// range.
void InteractionManager::FireMissile()
{
    Mission* m = Running();
    Interactable* entry = m ? Entry(m->CurrentAmount) : nullptr;
    AeroplaneController* ac = Plane();
    std::shared_ptr<Prefab> p = entry ? entry->m_InteractableObject.Get() : nullptr;
    if (!p || !ac)
        return;
    Transform* mount = ac->m_MissileDropPos.Get();
    // Without a mount the missile starts 1.5 below and 4 ahead of the aircraft, measured in the
    // aircraft's frame.
    Vector3 at = mount ? mount->position() : ac->transform()->TransformPoint(Vector3(0, -1.5f, 4));
    m_LastDropped = Instantiate(*p, at, ac->transform()->rotation());
}

void InteractionManager::CreateDrop(Interactable& entry, int /*key*/)
{
    AeroplaneController* ac = Plane();
    if (!ac)
        return;
    // A spray gets no MissionCollider from here; the two kinds that fall do.
    bool collider = entry.m_InteractableObjectType == Kind::Drop || entry.m_InteractableObjectType == Kind::DropOnce;
    GameObject* made = nullptr;
    if (entry.m_DropFromTemplate)
        made = InstantiateInteractable(entry.m_InteractableObject, ac->transform(), collider);
    else
        made = InstantiateInteractable(entry.m_ToBeDroppedObject.Get(), ac->transform(), collider);
    // From now on the record copies its own last object: the first press instantiates the prefab,
    // the second copies the object from the first, the third the object from the second. If that
    // object has been destroyed, nothing is made.
    entry.m_DropFromTemplate = false;
    entry.m_ToBeDroppedObject = made;
    if (made)
        m_LastDropped = made;
}

void InteractionManager::Attach(Interactable& entry)
{
    AeroplaneController* ac = Plane();
    GameObject* g = entry.m_ToBeDroppedObject.Get();
    if (!ac || !g)
        return;
    g->transform()->SetParent(ac->transform(), false);
    // Replaces the position CreateDrop gave: 7 below the aircraft in its own frame, with no turn
    // of its own, so the spray follows every bank and climb.
    g->transform()->SetLocalPosition(Vector3(0, -7, 0));
    g->transform()->SetLocalRotation(Quaternion::Identity());
}

void InteractionManager::FilmDrop(bool constant)
{
    MissionsManager* mm = MissionsManager::Existing();
    Mission* catalogue = mm ? mm->GetCurrentMission() : nullptr;
    // Without a current mission in the manager, the camera stored earlier is kept. With no camera
    // at all the method returns before touching the panels or CutSceneActive.
    if (catalogue)
        StaticVariables::DropAnimCam = catalogue->DropCam;
    Camera* cam = StaticVariables::DropAnimCam.Get();
    if (!cam)
        return;
    GamePlayHud* hud = GamePlayHud::Existing();
    if (!constant)
    {
        if (CameraNoise* noise = cam->GetComponent<CameraNoise>())
            noise->SetEnabled(false);
        if (LookAtConstraint* look = cam->GetComponentInParent<LookAtConstraint>(); look && m_LastDropped)
        {
            // The camera is aimed at m_LastDropped, so CreateDrop has to run before this. The aim
            // is set before the camera's object is switched on.
            look->AddSource(m_LastDropped->transform(), 1);
            look->SetEnabled(true);
        }
        cam->gameObject()->SetActive(true);
        if (hud)
        {
            hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, false);
            hud->SetPanelActive(GamePlayHud::Panel::InGameUI, false);
            hud->SetInstructionsVisible(false);
        }
    }
    else
    {
        // For a spray the camera object is not switched on here; the controls are cleared away for
        // the film.
        if (hud)
            hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, false);
        if (Dashboard* d = Dashboard::Existing())
            if (GameObject* g = d->Object())
                g->SetActive(false);
        if (hud)
            hud->SetPanelActive(GamePlayHud::Panel::Instructions, false);
    }
    if (hud)
        hud->SetPanelActive(GamePlayHud::Panel::CutSceneBorder, true);
    // While this is set MeasureNearness returns early, so its events cannot withdraw or renew an
    // offer during the film.
    StaticVariables::CutSceneActive = true;
}

// Decides between making an object and switching one. For a spray, the first press finds
// m_Interactable different, creates and attaches the object, and stores its key, say 0. A second
// press finds the same template and key 0, and toggles that object. At objective 1 with the same
// template a press still toggles the object of key 0.
void InteractionManager::DropInteractable()
{
    Mission* m = Running();
    if (!m)
        return;
    int key = m->CurrentAmount;
    Interactable* entry = Entry(key);
    if (!entry)
        return;
    Kind kind = entry->m_InteractableObjectType;
    // The key is set for sprays alone, so while no spray has been made, repeated Drop presses go
    // on to the lower part and create a new object each time.
    if (m_Interactable == entry->m_InteractableObject.Path() && currentActiveInteractableKey >= 0)
    {
        // A repeated press on the same objective.
        Interactable* active = Entry(currentActiveInteractableKey);
        if (active && active->m_ToBeDroppedObject)
        {
            ToggleConstantDropInteractable(active->m_ToBeDroppedObject.Get());
            return;
        }
        Plane();
        if (kind == Kind::Drop)
            CreateDrop(*entry, key);
        else if (kind == Kind::DropOnce && !onceDroped)
        {
            onceDroped = true;
            CreateDrop(*entry, key);
            HideAction();
        }
        else if (kind == Kind::ConstantDrop)
        {
            Attach(*entry);
            currentActiveInteractableKey = key;
        }
        return;
    }
    m_Interactable = entry->m_InteractableObject.Path();
    AeroplaneController* ac = Plane();
    // Reached when another template was used in between but this record's object still hangs under
    // the aircraft. The press then toggles the active spray instead of attaching a second one.
    if (GameObject* carried = entry->m_ToBeDroppedObject.Get();
        carried && ac && !entry->m_DropFromTemplate && carried->transform()->parent() == ac->transform())
    {
        if (Interactable* active = Entry(currentActiveInteractableKey))
            ToggleConstantDropInteractable(active->m_ToBeDroppedObject.Get());
        return;
    }
    if (kind == Kind::Drop)
        CreateDrop(*entry, key);
    // Further presses do nothing until onceDroped is cleared by the next objective or by enabling
    // the component again.
    if (kind == Kind::DropOnce && !onceDroped)
    {
        onceDroped = true;
        CreateDrop(*entry, key);
        HideAction();
        FilmDrop(false);
    }
    if (kind != Kind::ConstantDrop)
        return;
    // The order counts: CreateDrop fills the handle that Attach needs, and the stored key is what
    // later presses, TurnConstantDrop and CurrentConstantDrop use to find the spray.
    CreateDrop(*entry, key);
    Attach(*entry);
    currentActiveInteractableKey = key;
    HideAction();
    FilmDrop(true);
}

void InteractionManager::ToggleConstantDropInteractable(GameObject* gb)
{
    // Reads the object's own flag, so the result does not depend on whether its parent is active.
    if (gb)
        gb->SetActive(!gb->activeSelf());
}

// Looks under the key the spray was created with, not the current objective's. Before the first
// spray the key is -1 and the result null, which the toggle and off calls accept.
GameObject* InteractionManager::CurrentConstantDrop()
{
    Interactable* active = Entry(currentActiveInteractableKey);
    return active ? active->m_ToBeDroppedObject.Get() : nullptr;
}

void InteractionManager::ToggleCurrentConstantDrop() { ToggleConstantDropInteractable(CurrentConstantDrop()); }

void InteractionManager::SetConstantDropInteractable_OFF(GameObject* gb)
{
    if (gb)
        gb->SetActive(false);
}

void InteractionManager::SetCurrentConstantDrop_OFF() { SetConstantDropInteractable_OFF(CurrentConstantDrop()); }

void InteractionManager::TurnConstantDrop(bool state)
{
    // Does nothing at an objective without a record, even if a spray from an earlier objective is
    // still attached.
    Mission* m = Running();
    if (!m || !m->HasConstantDrop || !Entry(m->CurrentAmount))
        return;
    if (GameObject* g = CurrentConstantDrop())
        g->SetActive(state);
}

void InteractionManager::OnCheckPointReached(GameObject* /*gb*/)
{
    Mission* m = Running();
    Interactable* entry = m ? Entry(m->CurrentAmount) : nullptr;
    // The picked-up object goes after a delay rather than at the moment of contact.
    if (entry && entry->m_ToBePickedObject)
        World::Destroy(entry->m_ToBePickedObject.Get(), 5.0f);
}

void InteractionManager::Update()
{
    // Measuring beside an existing indicator would raise the same events from two sources.
    if (!MissionWaypoint::Existing())
        MeasureNearness();
}

void InteractionManager::LateUpdate()
{
    // After every control has written this frame's presses.
    if (m_Offered && CrossPlatformInputManager::GetButtonDown("Action"))
    {
        // The action may replace or clear the offer: run a copy.
        std::function<void()> action = m_Offered;
        action();
    }
}

void InteractionManager::MeasureNearness()
{
    Mission* m = Running();
    AeroplaneController* ac = Plane();
    // The indicator is hidden (and measures nothing) while a drop run or a film holds the
    // aircraft.
    if (!m || !ac || m->IsCompleted || m->IsFailed || !ac->m_HasTakenFlight || StaticVariables::DropAnimActive ||
        StaticVariables::CutSceneActive)
        return;
    float d = ObjectiveRange::Distance(m, ac->transform()->position());
    // A negative distance counts as no measurement: neither event is raised and the present offer
    // stands.
    if (d < 0)
        return;
    // The limit itself counts as far: with a range of 1500, 1499 raises PlaneNearby and 1500
    // raises PlaneGoneFar. One of them is raised on each measured frame, and the handlers' swaps
    // reduce that to one reaction per crossing.
    if (d < m->InteractionRange)
        MissionWaypoint::PlaneNearby.Invoke();
    else
        MissionWaypoint::PlaneGoneFar.Invoke();
}
} // namespace sky
