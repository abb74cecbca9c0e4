#include "missions/MissionCollider.h"

#include "boosters/BoostersController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "hud/GamePlayUIController.h"
#include "missions/AngleCheckpoint.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky
{
void MissionCollider::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_RunwayMaxSpeed);
    SKY_FIELD(v, m_RunwayMaxAltitude);
    SKY_FIELD(v, m_ParkingMaxSpeed);
    SKY_FIELD(v, m_ParkingMaxAltitude);
}

void MissionCollider::Start()
{
    ogMag = transform()->localScale().Magnitude();
    FetchReferences();
    collider = GetComponent<Collider>();
}

void MissionCollider::OnEnable() { GamePlayUIController::OnMissionRestartSelected.Add(this, &MissionCollider::OnRestart); }
void MissionCollider::OnDisable()
{
    GamePlayUIController::OnMissionRestartSelected.Remove(this, &MissionCollider::OnRestart);
}

void MissionCollider::OnRestart()
{
    if (!OnAircraft())
        World::Destroy(gameObject());
}

bool MissionCollider::OnAircraft() const { return GetComponentInParent<AeroplaneController>() != nullptr; }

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

void MissionCollider::EnterVolume(GameObject* volume)
{
    if (!volume || !OnAircraft())
        return;
    FetchReferences();
    AeroplaneController* ac = aeroplaneController.Get();
    GameObject* parent = volume->Parent();
    if (volume->CompareTag("Mission"))
    {
        if (AngleCheckpoint* ring = volume->GetComponentInParent<AngleCheckpoint>(); ring && !ring->m_InRange)
            return;
        if (ac)
            ac->CollidedWithObjective(parent);
    }
    else if (volume->CompareTag("Coin"))
    {
        if (ac)
            ac->CollidedWithObjective(parent);
        volume->SetActive(false);
    }
    else if (volume->CompareTag("Airport") || volume->CompareTag("AirportParking"))
    {
        StaticVariables::PlaneLandedOnParking = true;
        BoostersController::ResetAll();
    }
    else if (volume->CompareTag("Rescue") || volume->CompareTag("Capture") || volume->CompareTag("DropZone") ||
             volume->CompareTag("AirportLoading"))
        // The scripted rescue, capture, drop and loading sequences come with the drops work.
        Debug::LogWarning("MissionCollider: the " + volume->tag() + " sequence is not available yet");
}

void MissionCollider::StayInVolume(GameObject* volume)
{
    if (!volume)
        return;
    if (volume->CompareTag("TargetPosition"))
    {
        if (OnAircraft())
            return;
        FetchReferences();
        if (AeroplaneController* ac = aeroplaneController.Get())
            ac->CollidedWithObjective(volume);
        if (!IsInvoking("DestroyDropped"))
            Invoke("DestroyDropped", 1.25f, [this] { World::Destroy(gameObject()); });
        return;
    }
    if (!OnAircraft())
        return;
    AeroplaneController* ac = aeroplaneController.Get();
    if (!ac)
        FetchReferences(), ac = aeroplaneController.Get();
    if (!ac)
        return;
    if (volume->CompareTag("Airport"))
    {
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
        if (Quest* q = Quest::Existing())
            q->InsideGreenZone(true);
    }
}

void MissionCollider::LeaveVolume(GameObject* volume)
{
    if (volume && volume->CompareTag("MissionCubeArea") && OnAircraft())
        if (Quest* q = Quest::Existing())
            q->InsideGreenZone(false);
}
} // namespace sky
