#pragma once
// Shared set-up for the mission tests: every component type registered, the content folder
// installed (the marker templates), physics running, a saved game in a fresh folder, and a
// gameplay scene reduced to what the quests talk to (the saved-game keeper and the mission
// manager). Missions are built in code, so each test shows the values it counts with; the
// aircraft's reports are raised as the aircraft raises them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flight/AeroplaneController.h"
#include "flight/CrossPlatformInputManager.h"
#include "missions/CheckpointQuest.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky::test
{
class MissionTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Log::SetStderr(false);
        RegisterGameTypes();
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        ASSERT_TRUE(Content::Install().IsOk());
        m_Dir =
            std::filesystem::temp_directory_path() / ("skyward-missions-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        PlayerPrefs::Open(m_Dir.string());
        NewScene();
    }
    void TearDown() override
    {
        World::Clear();
        ResetProcessState();
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_Dir);
        Log::SetStderr(true);
    }

    // An empty world and saved game with the keeper and the manager, started.
    void NewScene()
    {
        World::Clear();
        ResetProcessState();
        PlayerPrefs::DeleteAll();
        Physics::Init();
        m_Statuses.clear();
        Quest::OnMissionStatusChanged.Add(&m_Statuses,
                                          [this](std::string status, int) { m_Statuses.push_back(status); });
        keeper = GameObject::Create("SavedGame")->AddComponent<PersistenGameData>();
        keeper->m_DefaultRank = "Cadet";
        manager = GameObject::Create("MissionsManager")->AddComponent<MissionsManager>();
        Frames(1);
    }

    static void ResetProcessState()
    {
        CrossPlatformInputManager::Reset();
        StaticVariables::ResetStatics();
        StaticVariables::LevelId = 0;
        StaticVariables::MissionId = 0;
        StaticVariables::currentSelectedMode = Modes::Tutorial;
        StaticVariables::currentModeTotalLevels = 0;
        StaticVariables::CoinPickCashAddValue = 0;
        StaticVariables::currentMissionName.clear();
        Time::SetTimeScale(1);
        AeroplaneController::PlaneInstantiated.Clear();
        AeroplaneController::OnPlaneHasTakenFlight.Clear();
        AeroplaneController::Crashed.Clear();
        AeroplaneController::OnObjectiveCompleted.Clear();
        Quest::OnMissionStatusChanged.Clear();
        CheckpointQuest::TimeOut.Clear();
        Mission::ObjectiveUpdatedCallback.Clear();
        Mission::OnMissionStarted.Clear();
        Mission::OnSingleTaskCompleted.Clear();
        Mission::OnCoinPicked.Clear();
    }

    // Frames of 1/50 s, so each frame runs exactly one physics step.
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            World::Tick(Time::kFixedDeltaTime);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / Time::kFixedDeltaTime + 0.5f)); }

    // A catalogue mission with `objectives` ring markers 500 m apart, on the manager's list.
    Mission* AddMission(const std::string& name, Enums::MissionType type, int objectives, int required)
    {
        GameObject* g = GameObject::Create(name);
        Mission* m = g->AddComponent<Mission>();
        m->name = name;
        m->MissionType = type;
        m->RequiredAmount = required;
        m->Reward = 100;
        for (int i = 0; i < objectives; ++i)
        {
            GameObject* location = GameObject::Create(name + "Objective" + std::to_string(i));
            location->transform()->SetParent(g->transform(), false);
            location->transform()->SetPosition({0, 100, 500.0f * static_cast<float>(i + 1)});
            Objective o;
            o.ObjectiveDescription = "Objective " + std::to_string(i);
            o.ObjectiveLocation = location;
            o.CheckPointObject = PrefabRef("missions/markers/Ring");
            m->MissionObjectives.push_back(o);
        }
        manager->mission.emplace_back(m);
        manager->ConvertToDictionary();
        return m;
    }

    // Starts `m` as the level screens would leave the choice: level `level` of `mode`, whose
    // total is `total`. Runs the frame in which the quest starts.
    Quest* Begin(Mission* m, Modes mode = Modes::Career, int level = 0, int total = 3)
    {
        StaticVariables::currentSelectedMode = mode;
        StaticVariables::LevelId = level;
        StaticVariables::MissionId = level;
        StaticVariables::currentModeTotalLevels = total;
        manager->SetCurrentMission(m->name, false);
        manager->InitMission();
        Frames(1);
        return manager->CurrentQuest();
    }

    Mission* Working() const
    {
        Quest* q = manager->CurrentQuest();
        return q ? q->m_Mission.Get() : nullptr;
    }
    GameObject* Marker(int i) const
    {
        Objective* o = Working() ? Working()->ObjectiveAt(i) : nullptr;
        return o ? o->InstantiatedCheckPointObject.Get() : nullptr;
    }
    // What the aircraft raises.
    static void Report(GameObject* reached) { AeroplaneController::OnObjectiveCompleted.Invoke(reached); }
    static void TakeOff() { AeroplaneController::OnPlaneHasTakenFlight.Invoke(); }
    static void Crash() { AeroplaneController::Crashed.Invoke(); }

    PersistenGameData* keeper = nullptr;
    MissionsManager* manager = nullptr;
    std::vector<std::string> m_Statuses;

private:
    std::filesystem::path m_Dir;
};
} // namespace sky::test
