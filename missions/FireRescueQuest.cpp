/*
 * Runs the fire mission's side bar from take-off to the end. The take-off event shows the bar and
 * looks up the target's MissionCollider; InMissionProcess then copies that collider's Mag into
 * m_progress and onto the bar. Both endings silence the aircraft before the base quest handles the
 * result.
 */
#include "missions/FireRescueQuest.h"
#include "progress/Screens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "flight/AeroplaneController.h"
#include "missions/MissionCollider.h"

namespace sky
{
void FireRescueQuest::MissionTypeSetup(Mission* mission)
{
    if (mission)
        SetWorkingCopy(Mission::Build<FireRescueMission>(*mission));
}

void FireRescueQuest::Start()
{
    // Names CheckpointQuest rather than the direct base, so a Start in MultipleCheckpointsQuest
    // would not run from here.
    CheckpointQuest::Start();
    AeroplaneController::OnPlaneHasTakenFlight.Add(this, &FireRescueQuest::EnableMissionUIObjects);
    AeroplaneController::OnPlaneHasTakenFlight.Add(this, &FireRescueQuest::GetMissionCollider);
}

// Must mirror the Adds in Start, or take-off would still call into a quest that has let go of its
// events.
void FireRescueQuest::Unsubscribe()
{
    CheckpointQuest::Unsubscribe();
    AeroplaneController::OnPlaneHasTakenFlight.Remove(this, &FireRescueQuest::EnableMissionUIObjects);
    AeroplaneController::OnPlaneHasTakenFlight.Remove(this, &FireRescueQuest::GetMissionCollider);
}

void FireRescueQuest::MissionStarted(AeroplaneController* aeroplaneController)
{
    m_AeroplaneController = aeroplaneController;
    m_gamePlayUIController = GamePlayHud::Existing();
}

void FireRescueQuest::EnableMissionUIObjects()
{
    Color c;
    if (GamePlayHud* hud = GamePlayHud::Existing(); hud && ColorUtility::TryParseHtmlString("#FF3300", c))
        hud->EnableLeftSideBar(true, Texts::Get("Fire.Bar"), c);
}

void FireRescueQuest::GetMissionCollider()
{
    GameObject* target = GameObject::FindWithTag("TargetPosition");
    if (!target)
    {
        Debug::LogWarning("Target Position Missing");
        return;
    }
    m_MissionCollider = target->GetComponent<MissionCollider>();
}

void FireRescueQuest::InMissionProcess()
{
    // Without a collider, before take-off or once it is gone, m_progress and the bar keep their
    // last value.
    MissionCollider* fire = m_MissionCollider.Get();
    if (!fire)
        return;
    m_progress = fire->Mag();
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->UpdateLeftSideBar(m_progress);
}

void FireRescueQuest::SilenceAircraft()
{
    AeroplaneController* ac = m_AeroplaneController.Get();
    if (!ac)
        return;
    for (AudioSource* s : ac->GetComponentsInChildren<AudioSource>(true))
    {
        s->mute = true;
        s->SetEnabled(false);
    }
}

void FireRescueQuest::MissionCompleted()
{
    // Goes straight to Quest's ending, past the checkpoint classes in between.
    SilenceAircraft();
    Quest::MissionCompleted();
}

void FireRescueQuest::MissionFailed()
{
    SilenceAircraft();
    Quest::MissionFailed();
}
} // namespace sky
