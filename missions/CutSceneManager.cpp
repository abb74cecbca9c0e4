#include "missions/CutSceneManager.h"
#include "progress/Screens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "flight/AircraftSpawner.h"
#include "missions/MissionsManager.h"

namespace sky
{
void CutSceneManager::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_MenuScreen);
    SKY_FIELD(v, FadeIn);
    SKY_FIELD(v, m_PlayerAircraft);
}

void CutSceneManager::OnEnable()
{
    MissionsManager::OnMissionSetupDone.Add(this, &CutSceneManager::OnMissionSetupDone);
}
void CutSceneManager::OnDisable()
{
    MissionsManager::OnMissionSetupDone.Remove(this, &CutSceneManager::OnMissionSetupDone);
}

void CutSceneManager::SetCutScene()
{
    if (GameObject* menu = m_MenuScreen.Get())
        menu->SetActive(false);
    MissionsManager::Instance()->InitMission();
}

void CutSceneManager::OnMissionSetupDone() { EndCutScene(); }

void CutSceneManager::EndCutScene()
{
    if (ScreenManager* sc = ScreenManager::Existing())
        sc->SetCurrentScreenName("GamePlay");
    MissionsManager* mm = MissionsManager::Existing();
    Mission* m = mm ? mm->GetCurrentMission() : nullptr;
    Transform* spawn = m ? m->SpawnPoint.Get() : nullptr;
    if (!spawn)
    {
        Debug::LogError("CutSceneManager: the mission has no spawn point");
        return;
    }
    std::shared_ptr<Prefab> prefab;
    std::string error;
    if (!AircraftSpawner::TemplateOverride.empty())
    {
        Result<std::shared_ptr<Prefab>> loaded = Prefab::Load(AircraftSpawner::TemplateOverride);
        prefab = loaded.ValueOr(nullptr);
        error = loaded.Error();
    }
    else
        prefab = m_PlayerAircraft.Get();
    if (!prefab)
    {
        Debug::LogError("CutSceneManager: cannot load the aircraft" + (error.empty() ? "" : ": " + error));
        return;
    }
    m_SpawnedAircraft = Instantiate(*prefab, spawn->position(), spawn->rotation());
}
} // namespace sky
