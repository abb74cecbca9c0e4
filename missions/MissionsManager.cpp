/*
 * Holds the mission catalogue and sets up the selected mission for flight. Awake indexes the
 * catalogue by name and checks its content, Start picks a mission from the saved level, and
 * SetCurrentMission can replace that choice. InitMission then resolves the selection, attaches the
 * quest and the interaction manager to this object and starts LoadingRoutine, which covers the
 * screen if needed and announces that the set-up is done. The selected name and currentMission are
 * the state these steps share.
 */
#include "missions/MissionsManager.h"
#include "progress/Screens.h"

#include <algorithm>

#include "ads/AdPlacements.h"
#include "analytics/AnalyticsCall.h"
#include "audio/MusicController.h"
#include "cameras/AutoCam.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flight/ControlsController.h"
#include "flight/DayNightController.h"
#include "missions/AttackPlanesQuest.h"
#include "missions/BonusCoinsQuest.h"
#include "missions/CrashQuest.h"
#include "missions/DesignerValues.h"
#include "missions/FireRescueQuest.h"
#include "missions/InteractionManager.h"
#include "missions/LandingQuest.h"
#include "missions/MissionContentCheck.h"
#include "missions/MultipleCheckpointsQuest.h"
#include "missions/NightLandQuest.h"
#include "missions/PlaneFollowQuest.h"
#include "missions/RefuelingQuest.h"
#include "missions/StealthCheckpointQuest.h"
#include "missions/WaypointController.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
void MissionsManager::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, mission);
    SKY_FIELD(v, m_LoadingHalfTime);
}

void MissionsManager::Awake() { ConvertToDictionary(); }

void MissionsManager::Start()
{
    // The saved level counts from 1 and the list from 0, so 3 selects index 2, and a stored 0 is
    // raised to 1. A level past the end of the list, or an empty entry, leaves the selection as it
    // was.
    int n = std::max(1, PlayerPrefs::GetInt(StaticVariables::LevelsPrefsTutorial, 1));
    if (n - 1 < static_cast<int>(mission.size()))
        if (Mission* m = mission[static_cast<size_t>(n - 1)].Get())
            m_SelectedMission = m->name;
    m_MissionWasPlayedAlready = false;
}

void MissionsManager::OnDisable()
{
    // Only the quest component is destroyed; it sits on this same object, which stays.
    if (Quest* q = m_Quest.Get())
        World::Destroy(q);
}

std::string MissionsManager::ConvertToDictionary()
{
    missionsDictionary.clear();
    std::string problem;
    for (const Ref<Mission>& r : mission)
    {
        Mission* m = r.Get();
        if (!m)
            continue;
        // The emplace comes first in the condition so that it runs for each mission, even after a
        // problem was found. It does not overwrite: of two missions with one name, the first stays
        // reachable.
        if (!missionsDictionary.emplace(m->name, r).second && problem.empty())
            problem = "two missions are named \"" + m->name + "\"; mission names must be unique";
        // Only the first problem is kept, and later missions are then indexed without a content
        // check.
        if (problem.empty())
            problem = CheckMissionContent(*m);
    }
    if (!problem.empty())
        Debug::LogError("MissionsManager: " + problem);
    return problem;
}

void MissionsManager::SetCurrentMission(const std::string& missionName, bool missionWasPlayedAlready)
{
    m_SelectedMission = missionName;
    m_MissionWasPlayedAlready = missionWasPlayedAlready;
}

Mission* MissionsManager::GetMission(const std::string& key) const
{
    auto it = missionsDictionary.find(key);
    // Null both for an unknown name and for an entry whose mission no longer exists.
    return it == missionsDictionary.end() ? nullptr : it->second.Get();
}

Mission* MissionsManager::GetMission()
{
    if (PersistenGameData::Existing())
    {
        Mission* m = GetMission(m_SelectedMission);
        // MissionId counts from 0 and missionNumber from 1, so id 4 gives number 5.
        if (m)
            m->missionNumber = StaticVariables::MissionId + 1;
        return m ? m : currentMission.Get();
    }
    // Without a selection by name (a scene set up by hand), the mission set up last.
    Mission* m = GetMission(StaticVariables::currentMissionName);
    return m ? m : currentMission.Get();
}

template <class T> T* MissionsManager::AttachQuest(Mission& mission)
{
    T* quest = gameObject()->AddComponent<T>();
    // The designer's values for this mission: an inactive copy of the quest among the
    // mission's objects (inactive, so it is never taken for the running quest).
    for (T* settings : mission.gameObject()->GetComponentsInChildren<T>(true))
        if (settings != quest && !settings->gameObject()->activeInHierarchy())
        {
            CopyDesignerValues(*settings, *quest);
            break;
        }
    return quest;
}

void MissionsManager::InitMission()
{
    StaticVariables::ResetStatics();
    // Emptied before the lookup because GetMission falls back to currentMission. Otherwise an
    // unknown name would quietly bring back the previous mission instead of reaching the error
    // below.
    currentMission.Reset();
    currentMission = GetMission();
    Mission* m = currentMission.Get();
    if (!m)
    {
        Debug::LogError("MissionsManager: no mission named \"" + m_SelectedMission + "\" in the catalogue");
        return;
    }
    WaypointController::Instance()->EnableWaypointObject(m->name);
    PrepareFlight(*m);

    Quest* quest = nullptr;
    // A mission type not listed here leaves the quest null; the set-up still goes on without one.
    switch (m->MissionType)
    {
    case Enums::MissionType::Checkpoints: quest = AttachQuest<CheckpointQuest>(*m); break;
    case Enums::MissionType::MultipleCheckpoints: quest = AttachQuest<MultipleCheckpointsQuest>(*m); break;
    case Enums::MissionType::StayLow: quest = AttachQuest<StealthCheckpointQuest>(*m); break;
    case Enums::MissionType::Crash: quest = AttachQuest<CrashQuest>(*m); break;
    case Enums::MissionType::FirstLanding: quest = AttachQuest<LandingQuest>(*m); break;
    case Enums::MissionType::BonusCoins: quest = AttachQuest<BonusCoinsQuest>(*m); break;
    case Enums::MissionType::NightLand: quest = AttachQuest<NightLandQuest>(*m); break;
    case Enums::MissionType::Secrets: quest = AttachQuest<PlaneFollowQuest>(*m); break;
    case Enums::MissionType::Escort: quest = AttachQuest<PlaneEscortQuest>(*m); break;
    case Enums::MissionType::RefuelingQuest: quest = AttachQuest<RefuelingQuest>(*m); break;
    case Enums::MissionType::AttackPlanes: quest = AttachQuest<AttackPlanesQuest>(*m); break;
    case Enums::MissionType::FireRescue: quest = AttachQuest<FireRescueQuest>(*m); break;
    }
    // Stored before Init, so that code reached from Init already finds the quest here. The
    // interaction manager is created only afterwards, so Init cannot count on this mission's one.
    m_Quest = quest;
    if (quest)
        quest->Init(m);

    InteractionManager* im = gameObject()->AddComponent<InteractionManager>();
    interactionManager = im;
    im->SetupDictionary(m->MissionObjectives);
    // Started last, because on the way back from a flight the routine has no waits and goes
    // straight to OnMissionSetupDone, whose listeners may need the quest and the interaction
    // manager.
    StartCoroutine("LoadingRoutine", LoadingRoutine(true));
}

void MissionsManager::PrepareFlight(Mission& m)
{
    // The aircraft appears at the spawn point when the set-up ends. The follow camera waits
    // there already, and the throttle closes now, so what the player does with it during the
    // set-up counts.
    Transform* spawn = m.SpawnPoint.Get();
    // Without a spawn point the camera stays where it is, but the controls are still prepared.
    if (AutoCam* cam = FindObjectOfType<AutoCam>(); cam && spawn)
        cam->PlaceAt(spawn->position(), spawn->rotation());
    if (ControlsController* cc = ControlsController::Existing())
        cc->PrepareNewFlight();
}

Routine MissionsManager::LoadingRoutine(bool /*showAd*/)
{
    GamePlayHud* hud = GamePlayHud::Existing();
    if (!StaticVariables::cameFromGamePlay)
    {
        if (hud)
            hud->SetLoadingPanelLive(true);
        // Each half is waited separately: with a half time of 1.5 the cover stays up for 3
        // seconds, and the interstitial is asked for after 1.5.
        co_await WaitForSeconds{m_LoadingHalfTime};
    }
    // The interstitial of the set-up, between the cover's two halves; never on the way back
    // from a flight, a restart or a reward video, nor straight after the splash.
    if (!StaticVariables::cameFromGamePlay && !StaticVariables::RewardedAdInProcess &&
        !StaticVariables::RestartedFromGamePlay && PlayerPrefs::GetInt(StaticVariables::ComeFromSplash) != 1)
        Ads::ShowInterstitial("MissionSetup");
    if (!StaticVariables::cameFromGamePlay)
    {
        co_await WaitForSeconds{m_LoadingHalfTime};
        // The HUD is looked up again because the pointer taken at the start may no longer be valid
        // after the waits.
        if (GamePlayHud* h = GamePlayHud::Existing())
            h->SetLoadingPanelLive(false);
    }
    OnMissionSetupDone.Invoke();
    // The music player sits below the missions and cannot hear OnMissionSetupDone itself.
    MusicController::MissionSetupDone.Invoke();
    // Looked up strictly by the selected name, without the fallback to currentMission; if it is
    // not found, the lighting is left unchanged.
    if (Mission* selected = GetMission(m_SelectedMission))
        DayNightController::Instance()->UpdateTiming(selected->Timing);
    if (AnalyticsCall* analytics = AnalyticsCall::Existing())
        analytics->ProgressionEvent(Enums::ProgressionType::Start);
}

GameObject* MissionsManager::InstantiateMissionObjects(const PrefabRef& objectTemplate, Transform* parent)
{
    std::shared_ptr<Prefab> p = objectTemplate.Get();
    if (!p || !parent)
        return nullptr;
    // The parent supplies only the position and rotation and is not passed on as a parent. Null
    // comes back when the template or the parent is missing.
    return Instantiate(*p, parent->position(), parent->rotation());
}

GameObject* MissionsManager::InstantiateIndepenentMissionObjects(const PrefabRef& objectTemplate, Transform* parent)
{
    std::shared_ptr<Prefab> p = objectTemplate.Get();
    if (!p || !parent)
        return nullptr;
    // Here the template keeps its own rotation, and only the position is taken from the parent.
    GameObject* g = Instantiate(*p);
    if (g)
        g->transform()->SetPosition(parent->position());
    return g;
}
} // namespace sky
