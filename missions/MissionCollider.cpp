/*
 * Turns trigger contacts into mission progress, running a coroutine where a contact calls for a
 * scripted scene. The trigger callbacks hand the volume's object to EnterVolume, StayInVolume or
 * LeaveVolume, which choose by tag and by whether this object sits on an aircraft. Progress goes
 * out through AeroplaneController::CollidedWithObjective, either at once or through Report when a
 * sequence ends. The sequences share PlanePosition, animtime and the static cutscene flags, and
 * they fetch the mission and aircraft again after a wait because either may have gone meanwhile.
 */
#include "missions/MissionCollider.h"
#include "progress/Screens.h"

#include "ads/AdOnNoTouch.h"
#include "boosters/BoostersController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "flight/Haptics.h"
#include "missions/AngleCheckpoint.h"
#include "missions/CutSceneManager.h"
#include "missions/InteractionManager.h"
#include "missions/MissionObjects.h"
#include "missions/MissionWaypoint.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{

GamePlayHud* Hud() { return GamePlayHud::Existing(); }

void NormalSpeed()
{
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
}

// The flight interface: the drag surface and the in-flight panels, always at normal speed.
void FlightInterface(bool state)
{
    if (GamePlayHud* hud = Hud())
    {
        hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, state);
        hud->SetPanelActive(GamePlayHud::Panel::InGameUI, state);
    }
    NormalSpeed();
}

void Instructions(bool state)
{
    if (GamePlayHud* hud = Hud())
        hud->SetInstructionsVisible(state);
}

// The flag is set even when there is no HUD, so code that reads CutSceneActive doesn't depend on
// the border being shown.
void CutSceneBorder(bool state)
{
    if (GamePlayHud* hud = Hud())
        hud->SetPanelActive(GamePlayHud::Panel::CutSceneBorder, state);
    StaticVariables::CutSceneActive = state;
}

void FollowCamera(bool state)
{
    if (ScreenManager* sc = ScreenManager::Existing())
        SetActiveIf(sc->MainPlaneCam(), state);
}

void CutSceneFadeIn()
{
    if (CutSceneManager* cs = CutSceneManager::Existing())
        SetActiveIf(cs->FadeIn, true);
}

void ControlsForGameEnd()
{
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
}

void ControlsForGameStart()
{
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOnControlsForGameStart();
}

void ResetTouchTimer()
{
    if (AdOnNoTouch* ad = FindObjectOfType<AdOnNoTouch>())
        ad->ResetTouchTimer();
}

// The running mission (the quest's working copy).
Mission* Running()
{
    Quest* q = Quest::Existing();
    return q ? q->m_Mission.Get() : nullptr;
}

// Writes the same pose to the transform and to the rigid body, so that the scene and the physics
// agree at once after the jump.
void Place(AeroplaneController* ac, const Vector3& position, const Quaternion& rotation)
{
    ac->transform()->SetPositionAndRotation(position, rotation);
    if (Rigidbody* rb = ac->GetRigidbody())
    {
        rb->SetPosition(position);
        rb->SetRotation(rotation);
    }
}
} // namespace

void MissionCollider::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_RunwayMaxSpeed);
    SKY_FIELD(v, m_RunwayMaxAltitude);
    SKY_FIELD(v, m_ParkingMaxSpeed);
    SKY_FIELD(v, m_ParkingMaxAltitude);
    SKY_FIELD(v, m_HitMemory);
}

void MissionCollider::Start()
{
    // This is the length of the scale vector, so a scale of (1, 1, 1) gives about 1.73.
    // ScaleUpAndDown divides by it to get the relative size.
    ogMag = transform()->localScale().Magnitude();
    FetchReferences();
    collider = GetComponent<Collider>();
}

void MissionCollider::OnEnable() { GamePlayHud::OnMissionRestartSelected.Add(this, &MissionCollider::OnRestart); }
void MissionCollider::OnDisable() { GamePlayHud::OnMissionRestartSelected.Remove(this, &MissionCollider::OnRestart); }

void MissionCollider::OnRestart()
{
    if (!OnAircraft())
        World::Destroy(gameObject());
}

bool MissionCollider::OnAircraft() const { return GetComponentInParent<AeroplaneController>() != nullptr; }

// The aircraft and audio references are filled only while empty, but currentMission is set to the
// catalogue entry on each call. That also replaces the working copy which DropRun stores there.
void MissionCollider::FetchReferences()
{
    MissionsManager* mm = MissionsManager::Existing();
    currentMission = mm ? mm->GetCurrentMission() : nullptr;
    if (GameController* gc = GameController::Instance.Get())
    {
        if (!aeroplaneController)
            aeroplaneController = gc->aeroplaneController;
        if (!aeroplaneAudio)
            aeroplaneAudio = gc->aeroplaneAudio;
    }
    // Without the gameplay controller (tests, a bare scene) the aircraft is the one we sit on.
    if (!aeroplaneController)
        aeroplaneController = GetComponentInParent<AeroplaneController>();
}

void MissionCollider::OnTriggerEnter(Collider* other)
{
    if (other)
        EnterVolume(other->gameObject());
}
void MissionCollider::OnTriggerStay(Collider* other)
{
    if (other)
        StayInVolume(other->gameObject());
}
void MissionCollider::OnTriggerExit(Collider* other)
{
    if (other)
        LeaveVolume(other->gameObject());
}

// Contacts of dropped objects end at the first test; their target is handled in StayInVolume. The
// tags form one chain, so a volume triggers a single reaction, and an unknown tag does nothing.
void MissionCollider::EnterVolume(GameObject* volume)
{
    if (!volume || !OnAircraft())
        return;
    FetchReferences();
    AeroplaneController* ac = aeroplaneController.Get();
    GameObject* parent = volume->Parent();
    if (volume->CompareTag("Mission"))
    {
        // A ring without an AngleCheckpoint above it counts at any bank. One entered out of range
        // is not tried again while the aircraft stays inside, since StayInVolume has no "Mission"
        // case.
        if (AngleCheckpoint* ring = volume->GetComponentInParent<AngleCheckpoint>(); ring && !ring->m_InRange)
            return;
        if (ac)
            ac->CollidedWithObjective(parent);
    }
    else if (volume->CompareTag("Coin"))
    {
        if (ac)
            ac->CollidedWithObjective(parent);
        // Only the coin volume itself is hidden, after its parent has been reported.
        volume->SetActive(false);
    }
    else if (volume->CompareTag("Rescue"))
    {
        BoostersController::ResetAll();
        Haptics::HeavyImpact();
        // The sequence runs on this behaviour and not on the marker, so hiding the marker's parent
        // below doesn't stop it. Hiding it keeps the aircraft from entering the same volume again
        // during the film.
        StartCoroutine(RescueSequence(volume));
        if (parent)
            parent->SetActive(false);
    }
    else if (volume->CompareTag("Capture"))
    {
        BoostersController::ResetAll();
        StartCoroutine(CaptureSequence(volume));
        if (parent)
            parent->SetActive(false);
    }
    else if (volume->CompareTag("DropZone"))
    {
        BoostersController::ResetAll();
        // PlanePosition must be set before the run starts, because DropRun reads it ahead of its
        // first wait. A zone without MissionObjects leaves the previous position in place.
        if (MissionObjects* zone = volume->GetComponent<MissionObjects>())
            PlanePosition = zone->PlanePos;
        StartCoroutine(DropRun());
    }
    else if (volume->CompareTag("AirportLoading"))
    {
        StaticVariables::PlaneLandedOnParking = true;
        BoostersController::ResetAll();
        if (MissionObjects* zone = volume->GetComponent<MissionObjects>())
            PlanePosition = zone->PlanePos;
        StartCoroutine(LoadingSequence(volume));
    }
    else if (volume->CompareTag("Airport") || volume->CompareTag("AirportParking"))
    {
        // Entering only sets the flag. The landing is reported from StayInVolume, once the
        // aircraft is slow and low enough.
        StaticVariables::PlaneLandedOnParking = true;
        BoostersController::ResetAll();
    }
}

// Shows the mission's EndAnim and reports the marker afterwards. The two half-second waits add to
// the film, so an EndAnimTime of 6 reports after about 7 seconds. Unlike the capture and loading
// sequences, it leaves the controls and the flight panels off at its end.
Routine MissionCollider::RescueSequence(Ref<GameObject> volume)
{
    FetchReferences();
    ControlsForGameEnd();
    FlightInterface(false);
    Instructions(false);
    CutSceneFadeIn();
    co_await WaitForSeconds{0.5f};
    Mission* running = Running();
    if (running)
        SetActiveIf(running->EndAnim, true);
    CutSceneBorder(true);
    FollowCamera(false);
    co_await WaitForSeconds{0.5f};
    if (AeroplaneController* ac = aeroplaneController.Get())
    {
        // The aircraft flies on through the first second, and is held and hidden only after the
        // follow camera has been switched off.
        ac->Immobilize();
        ac->SetPlaneModelVisibility(false);
    }
    running = Running();
    animtime = running ? running->EndAnimTime : 0;
    co_await WaitForSeconds{animtime};
    if (AeroplaneController* ac = aeroplaneController.Get())
    {
        ac->Mobilize();
        ac->SetPlaneModelVisibility(true);
    }
    if ((running = Running()))
        SetActiveIf(running->EndAnim, false);
    if (Quest* q = Quest::Existing())
        q->SetRunwayLights(false);
    CutSceneBorder(false);
    ResetTouchTimer();
    FollowCamera(true);
    // The volume is held by handle: if it was destroyed during the film, null is reported instead
    // of a dangling parent.
    Report(volume.Get() ? volume->Parent() : nullptr);
}

// Films the current objective, with the aircraft held from the first step, then restores flight
// before reporting.
Routine MissionCollider::CaptureSequence(Ref<GameObject> volume)
{
    FetchReferences();
    if (AeroplaneController* ac = aeroplaneController.Get())
        ac->Immobilize();
    ControlsForGameEnd();
    FlightInterface(false);
    Instructions(false);
    CutSceneFadeIn();
    FollowCamera(false);
    CutSceneBorder(true);
    if (GamePlayHud* hud = Hud())
        hud->SetPanelActive(GamePlayHud::Panel::CamRecordOverlay, true);
    // The animation of the objective being flown: the running mission's count (the catalogue
    // mission's stays at 0, which would film every capture with the first objective's camera).
    Mission* running = Running();
    // CurrentAmount serves as the index of the objective in progress: after 2 captures, index 2
    // picks the third one. Past the last objective the result is null, and the film lasts 0
    // seconds.
    Objective* o = running ? running->ObjectiveAt(running->CurrentAmount) : nullptr;
    currentAnim = o ? o->CheckPointAnim : Ref<GameObject>();
    animtime = o ? o->CPAnimLifetime : 0;
    SetActiveIf(currentAnim, true);
    co_await WaitForSeconds{animtime};
    CutSceneFadeIn();
    SetActiveIf(currentAnim, false);
    CutSceneBorder(false);
    ResetTouchTimer();
    if (GamePlayHud* hud = Hud())
        hud->SetPanelActive(GamePlayHud::Panel::CamRecordOverlay, false);
    FollowCamera(true);
    ControlsForGameStart();
    FlightInterface(true);
    if (AeroplaneController* ac = aeroplaneController.Get())
        ac->Mobilize();
    Instructions(true);
    // Reporting comes last, so whatever the mission does in response finds the camera, controls
    // and panels back in their flying state.
    Report(volume.Get() ? volume->Parent() : nullptr);
}

// Holds the aircraft at the drop position and starts the objective's animation. Nothing follows
// the final wait: this routine neither reports nor calls Mobilize, and the dropped object's own
// collider carries on in StayInVolume when it reaches its target.
Routine MissionCollider::DropRun()
{
    if (MissionsManager* mm = MissionsManager::Existing())
        if (InteractionManager* im = mm->interactionManager.Get())
            im->DropLocationNearby();
    // The dropped object has its own MissionCollider, so the two communicate through this static
    // flag and not through a member.
    StaticVariables::DropAnimActive = true;
    StaticVariables::CutSceneActive = true;
    if (MissionWaypoint* w = MissionWaypoint::Existing())
        w->SetWayPointIndicator(false);
    FetchReferences();
    AeroplaneController* ac = aeroplaneController.Get();
    Transform* at = PlanePosition.Get();
    if (ac)
    {
        ac->Immobilize();
        if (at)
            Place(ac, at->position(), at->rotation());
    }
    ControlsForGameEnd();
    if (GamePlayHud* hud = Hud())
    {
        // These panels are switched one by one because FlightInterface(false) would also hide
        // InGameUI, which is left as it is here.
        hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, false);
        hud->SetPanelActive(GamePlayHud::Panel::SpeedX, false);
        hud->SetPanelActive(GamePlayHud::Panel::CamToggleButton, false);
        hud->SetPanelActive(GamePlayHud::Panel::PauseButton, false);
    }
    FollowCamera(false);
    NormalSpeed();
    CutSceneFadeIn();
    if (ac && at)
        Place(ac, at->position(), at->rotation());
    // From here on the running mission: the drop belongs to its current objective.
    Mission* catalogue = MissionsManager::Existing() ? MissionsManager::Existing()->GetCurrentMission() : nullptr;
    currentMission = Running();
    Mission* running = currentMission.Get();
    Objective* o = running ? running->ObjectiveAt(running->CurrentAmount) : nullptr;
    currentDropAnim = o ? o->CheckPointAnim : Ref<GameObject>();
    if (catalogue && o)
        catalogue->DropCam = o->DropCam;
    StaticVariables::DropAnim = currentDropAnim;
    SetActiveIf(currentDropAnim, true);
    co_await WaitForSeconds{o ? o->CPAnimLifetime : 0.0f};
}

// Plays EndAnim between two fades, then puts the aircraft at PlanePosition and gives control back.
// With an EndAnimTime of 5 the whole takes about 5.5 seconds.
Routine MissionCollider::LoadingSequence(Ref<GameObject> volume)
{
    FetchReferences();
    if (GameObject* parent = volume.Get() ? volume->Parent() : nullptr)
        parent->SetActive(false);
    AeroplaneController* ac = aeroplaneController.Get();
    if (ac)
    {
        ac->Immobilize();
        ac->SetHasTakenFlight(false);
    }
    if (ControlsController* cc = ControlsController::Existing())
        SetActiveIf(cc->BoosterBtnsPanel, false);
    // The aircraft waits at the world origin with its rotation kept while the film plays; its
    // final pose is set after the second fade.
    if (ac)
        Place(ac, Vector3(), ac->transform()->rotation());
    ControlsForGameEnd();
    FlightInterface(false);
    Instructions(false);
    FollowCamera(false);
    ScreenFade::TriggerFadeInOutIfAny();
    co_await WaitForSeconds{0.25f};
    Mission* running = Running();
    if (running)
        SetActiveIf(running->EndAnim, true);
    CutSceneBorder(true);
    animtime = running ? running->EndAnimTime : 0;
    co_await WaitForSeconds{animtime};
    ScreenFade::TriggerFadeInOutIfAny();
    co_await WaitForSeconds{0.25f};
    if ((running = Running()))
        SetActiveIf(running->EndAnim, false);
    CutSceneBorder(false);
    ResetTouchTimer();
    FollowCamera(true);
    ControlsForGameStart();
    FlightInterface(true);
    if ((ac = aeroplaneController.Get()))
    {
        ac->Immobilize();
        // If PlanePosition is empty, the aircraft is released from where it was waiting.
        if (Transform* at = PlanePosition.Get())
            Place(ac, at->position(), at->rotation());
        ac->Mobilize();
    }
    if (AeroplaneAudio* audio = aeroplaneAudio.Get())
        audio->SetPlaneAudio_UnMute();
    Instructions(true);
    // The aircraft is on the ground again: the next objective shows at the next take-off.
    Report(volume.Get() ? volume->Parent() : nullptr);
}

Routine MissionCollider::ScaleUpAndDown(Ref<Transform> target, Vector3 targetScale, float duration,
                                        std::function<void()> action)
{
    Transform* t = target.Get();
    if (!t)
    {
        routine = {};
        co_return;
    }
    // Starts from the present scale, so a routine begun after an interrupted one carries on from
    // the size already reached.
    Vector3 start = t->localScale();
    float elapsed = 0;
    while (elapsed < duration)
    {
        // A lost target leaves the loop before the time is up, so the action below doesn't run.
        if (!(t = target.Get()))
            break;
        // With a starting scale of (2, 2, 2) ogMag is about 3.46; at a uniform 0.78 the length is
        // about 1.35 and mag about 0.39. From there on the shrink no longer needs hits.
        mag = ogMag > 0 ? t->localScale().Magnitude() / ogMag : 0;
        if (mag > 0.4f && !m_ParticleCollision)
        {
            routine = {};
            co_return;
        }
        // Interpolates from the fixed start and not from the last frame's scale, so progress is
        // linear: 0.5 seconds into a duration of 2 is a quarter of the way.
        t->SetLocalScale(Vector3::Lerp(start, targetScale, Mathf::Clamp01(elapsed / duration)));
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    }
    // Cleared before the action runs, so that an action which starts a new routine doesn't have
    // its handle wiped. A duration of 0 skips the loop and runs the action at once.
    routine = {};
    if (elapsed >= duration && action)
        action();
}

void MissionCollider::MarkParticleHit()
{
    m_ParticleCollision = true;
    m_LastHitTime = Time::time();
}

void MissionCollider::LateUpdate()
{
    // With the default memory of 0.1, a hit at 5.00 still counts at 5.06 and is dropped at 5.12.
    // The initial m_LastHitTime of -1 makes the state start as not hit.
    if (Time::time() - m_LastHitTime >= m_HitMemory)
        m_ParticleCollision = false;
}

void MissionCollider::Report(GameObject* reached)
{
    FetchReferences();
    if (AeroplaneController* ac = aeroplaneController.Get())
        ac->CollidedWithObjective(reached);
}

// Runs repeatedly while the contact lasts, which lets the landing tests succeed later than the
// moment of entry.
void MissionCollider::StayInVolume(GameObject* volume)
{
    if (!volume)
        return;
    if (volume->CompareTag("TargetPosition"))
    {
        // Only a dropped object can reach a target; the aircraft flying through the same volume is
        // ignored.
        if (OnAircraft())
            return;
        FetchReferences();
        if (StaticVariables::DropAnimActive)
        {
            // The drop has landed: the drop run's film ends and the follow camera is back.
            ControlsForGameEnd();
            if (GamePlayHud* hud = Hud())
            {
                hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, false);
                hud->SetPanelActive(GamePlayHud::Panel::InGameUI, false);
            }
            Instructions(false);
            FollowCamera(true);
            NormalSpeed();
            // FetchReferences above has just set currentMission to the catalogue entry. That
            // matters here, because CopyFrom doesn't carry MultipleOnceDrops over to the working
            // copy.
            if (Mission* catalogue = currentMission.Get(); catalogue && catalogue->MultipleOnceDrops)
                if (GameController* gc = GameController::Instance.Get())
                    gc->ResumeNextDrop();
        }
        if (AeroplaneController* ac = aeroplaneController.Get())
            ac->CollidedWithObjective(volume);
        // The check keeps later calls from queuing more timers, so the object goes 1.25 seconds
        // after the first contact. The name must match the one given to Invoke.
        if (!IsInvoking("DestroyDropped"))
            Invoke("DestroyDropped", 1.25f, [this] { World::Destroy(gameObject()); });
        return;
    }
    if (!OnAircraft())
        return;
    AeroplaneController* ac = aeroplaneController.Get();
    // Fetches only when the reference is empty, which spares the lookups on the repeated calls.
    if (!ac)
        FetchReferences(), ac = aeroplaneController.Get();
    if (!ac)
        return;
    if (volume->CompareTag("Airport"))
    {
        // Both limits are exclusive. With the defaults, a touchdown at speed 120 isn't reported,
        // but the same contact counts once the aircraft has slowed to 99 below altitude 5.
        if (ac->speed < m_RunwayMaxSpeed && ac->Altitude < m_RunwayMaxAltitude)
            if (GameObject* parent = volume->Parent())
                ac->CollidedWithObjective(parent);
    }
    else if (volume->CompareTag("AirportParking"))
    {
        if (ac->speed < m_ParkingMaxSpeed && ac->Altitude < m_ParkingMaxAltitude && !volume->Parent())
            ac->CollidedWithObjective(volume);
    }
    else if (volume->CompareTag("MissionCubeArea"))
    {
        // Set again on each call, so the quest gets the flag even if it came into being after the
        // aircraft entered.
        if (Quest* q = Quest::Existing())
            q->InsideGreenZone(true);
    }
}

void MissionCollider::LeaveVolume(GameObject* volume)
{
    // Only the aircraft clears the flag; a dropped object leaving the area doesn't change it.
    if (volume && volume->CompareTag("MissionCubeArea") && OnAircraft())
        if (Quest* q = Quest::Existing())
            q->InsideGreenZone(false);
}
} // namespace sky
