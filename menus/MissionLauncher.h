#pragma once
// Starting a mission without the menus (headless runs, --mission, tests): the choices the
// mode and level screens would record are made from the catalogue and the level lists, then
// the mission starts as from the aircraft screen, with no intro.
//
// Lifecycle: plain functions over the loaded gameplay scene; nothing is kept.

#include <string>
#include <vector>

#include "progress/Enums.h"
#include "progress/Modes.h"

namespace sky
{
struct CatalogueEntry
{
    std::string name;
    std::string mode; // a Modes name, or "" when no level list holds the mission
    int levelID = 0;  // zero-based place in its mode's list
    int missionLevelID = 0;
    Enums::MissionType MissionType = Enums::MissionType::Checkpoints;
    Enums::Timing Timing = Enums::Timing::Day;
    int Reward = 0;
    int objectives = 0;
    int RequiredAmount = 0;
    // The aircraft the mission names (none: any but the helicopter).
    std::vector<std::string> RequiredPlanes;
};

// The catalogue of the loaded scene in catalogue order; `error` names what is wrong with it
// (no mission manager, duplicate names).
std::vector<CatalogueEntry> ListMissionCatalogue(std::string& error);
// Records the choice of mission `name` (mode, level, mission ids, the mode's level count) and
// starts it. Empty string, or why it cannot start.
std::string StartMissionWithoutMenus(const std::string& name);
} // namespace sky
