#include "menus/MissionLauncher.h"

#include "engine/prefs/PlayerPrefs.h"
#include "flight/ControlsController.h"
#include "menus/GD_Loading.h"
#include "menus/SceneController.h"
#include "missions/CutSceneManager.h"
#include "missions/LevelAttributes.h"
#include "missions/LevelCatalogue.h"
#include "missions/MissionsManager.h"
#include "progress/StaticVariables.h"

namespace sky
{
std::vector<CatalogueEntry> ListMissionCatalogue(std::string& error)
{
    std::vector<CatalogueEntry> out;
    MissionsManager* mm = MissionsManager::Existing();
    if (!mm)
    {
        error = "the scene has no MissionsManager";
        return out;
    }
    error = mm->ConvertToDictionary();
    LevelCatalogue* levels = LevelCatalogue::Existing();
    for (const Ref<Mission>& r : mm->mission)
    {
        Mission* m = r.Get();
        if (!m)
            continue;
        CatalogueEntry e;
        e.name = m->name;
        e.missionLevelID = m->levelID;
        e.MissionType = m->MissionType;
        e.Timing = m->Timing;
        e.Reward = m->Reward;
        e.objectives = static_cast<int>(m->MissionObjectives.size());
        e.RequiredAmount = m->RequiredAmount;
        e.RequiredPlanes = m->RequiredPlanes;
        Modes mode;
        LevelAttributes* card = nullptr;
        if (levels && levels->FindLevel(m->name, mode, card))
        {
            e.mode = EnumName(mode);
            e.levelID = card->levelID;
        }
        out.push_back(e);
    }
    return out;
}

std::string StartMissionWithoutMenus(const std::string& name)
{
    // What the start-up loader writes on a first run: one open level per mode.
    GD_Loading::WriteFirstRunLevelCounters();
    MissionsManager* mm = MissionsManager::Existing();
    if (!mm)
        return "the scene has no MissionsManager";
    if (std::string problem = mm->ConvertToDictionary(); !problem.empty())
        return problem;
    if (!mm->GetMission(name))
        return "no mission named \"" + name + "\" (--list-missions lists them)";
    LevelCatalogue* levels = LevelCatalogue::Existing();
    Modes mode = Modes::FreeFlight;
    LevelAttributes* card = nullptr;
    if (levels && levels->FindLevel(name, mode, card))
    {
        StaticVariables::currentSelectedMode = mode;
        StaticVariables::ModeId = static_cast<int>(mode);
        StaticVariables::LevelId = card->levelID;
        StaticVariables::MissionId = card->levelID;
        StaticVariables::currentModeTotalLevels = levels->LevelCount(mode);
    }
    else
    {
        // Not on any level list: flown on its own, it unlocks nothing.
        StaticVariables::currentSelectedMode = static_cast<Modes>(-1);
        StaticVariables::LevelId = 0;
        StaticVariables::MissionId = 0;
        StaticVariables::currentModeTotalLevels = 0;
    }
    // A first run flies with the joystick: the settings panel's first save gives a new player
    // that scheme before any flight (an empty saved setting would read as tilt).
    if (!PlayerPrefs::HasKey("initialControlType"))
        if (ControlsController* cc = ControlsController::Existing())
            cc->SetControlType(Enums::ControlType::JoyStick);
    StaticVariables::currentMissionName = name;
    mm->SetCurrentMission(name, false);
    // As from the aircraft screen, without its intro: the run starts at the spawn point.
    if (SceneController* sc = SceneController::Existing(); sc && sc->IndexOf("PlaneSelection") >= 0)
    {
        sc->m_CurrentIndex = sc->IndexOf("PlaneSelection");
        sc->m_CurrentScreenName = "PlaneSelection";
    }
    CutSceneManager* cut = CutSceneManager::Instance();
    cut->m_SkipNextIntro = true;
    cut->SetCutScene();
    return {};
}
} // namespace sky
