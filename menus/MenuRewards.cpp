/*
 * Connects rewarded-video purposes to what they grant in the menus. An owner pairs a function that
 * names the subject, such as a level, mode or aircraft, with a function that receives the claim
 * carrying that subject. Level and mode grants go through the live screen where possible and
 * otherwise write the saved counters directly, while a single play is dropped if its launch has
 * ended.
 */
#include "menus/MenuRewards.h"

#include <algorithm>
#include <cstdlib>

#include "ads/RewardedAdsController.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/LevelSelectionController.h"
#include "menus/ModesController.h"
#include "menus/PlaneCatalogue.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// "mode:level", the level the video was asked for.
std::string LevelSubject(int level)
{
    // Mode 2 and level 5 give "2:5", the form ParseLevelSubject reads back.
    return std::to_string(static_cast<int>(StaticVariables::currentSelectedMode)) + ":" + std::to_string(level);
}

bool ParseLevelSubject(const std::string& s, int& mode, int& level)
{
    size_t colon = s.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    long m = std::strtol(s.c_str(), &end, 10);
    // The mode number must end exactly at the colon, so "2x:5" is refused.
    if (end != s.c_str() + colon)
        return false;
    long l = std::strtol(s.c_str() + colon + 1, &end, 10);
    // Nothing may follow the level, and both numbers are range-checked before they are narrowed to
    // int or the mode is cast to Modes. mode and level are written only on success.
    if (*end != '\0' || m < 0 || m >= kModeCount || l < 0 || l > 1000)
        return false;
    mode = static_cast<int>(m);
    level = static_cast<int>(l);
    return true;
}

void GrantUnlockLevel(const RewardClaim& c)
{
    int mode = 0, level = 0;
    const bool known = ParseLevelSubject(c.subject, mode, level);
    LevelSelectionController* screen = LevelSelectionController::Existing();
    // UnlockLevel_Awarded takes no level and works from the screen, so a readable claim goes there
    // only if its mode is the selected one. A claim for another mode goes to the saved counter
    // below.
    if (!c.resumed && screen && (!known || mode == static_cast<int>(StaticVariables::currentSelectedMode)))
    {
        screen->UnlockLevel_Awarded();
        return;
    }
    if (!known)
    {
        Debug::LogWarning("rewards: an unlocked level without its level (\"" + c.subject + "\"); nothing unlocked");
        return;
    }
    // Later, or with the screen gone: the level is opened (every level before it is already).
    const std::string& key = StaticVariables::LevelsPrefsOf(static_cast<Modes>(mode));
    // The counter only ever rises, and a missing one counts as 1. For level 4, a counter of 3
    // becomes 5, while a counter of 7 stays 7.
    PlayerPrefs::SetInt(key, std::max(PlayerPrefs::GetInt(key, 1), level + 1));
}

void GrantPlayLevelOnce(const RewardClaim& c)
{
    LevelSelectionController* screen = LevelSelectionController::Existing();
    // Nothing is saved for a single play, so without the live screen there is no counter to fall
    // back on.
    if (c.resumed || !screen)
    {
        Debug::Log("rewards: the level lent for one play (" + c.subject +
                   ") was for a launch that has ended; nothing to lend now");
        return;
    }
    screen->PlayLevelOnce_Awarded();
}

void GrantUnlockMode(const RewardClaim& c)
{
    char* end = nullptr;
    long mode = std::strtol(c.subject.c_str(), &end, 10);
    // The empty test is needed because strtol turns an empty string into 0 with end at the
    // terminator, which would pass as mode 0.
    if (c.subject.empty() || *end != '\0' || mode < 0 || mode >= kModeCount)
    {
        Debug::LogWarning("rewards: an unlocked mode without a mode (\"" + c.subject + "\"); nothing unlocked");
        return;
    }
    // Set before the call because UnlockMode_Awarded takes no mode.
    StaticVariables::ModeId = static_cast<int>(mode);
    if (ModesController* modes = ModesController::Existing())
        modes->UnlockMode_Awarded();
    else
    {
        // With no controller, the same result is saved directly: 0 clears this mode's lock, and
        // the mode becomes the stored selection.
        PlayerPrefs::SetInt(StaticVariables::isModeLock + std::to_string(mode), 0);
        PlayerPrefs::SetInt(StaticVariables::currentSelectedModePref, static_cast<int>(mode));
    }
}

// Logs and returns null when there is no catalogue, so callers must test the result.
PlaneCatalogue* Catalogue()
{
    PlaneCatalogue* c = PlaneCatalogue::Existing();
    if (!c)
        Debug::LogWarning("rewards: no aircraft catalogue in the scene");
    return c;
}
} // namespace

void InstallMenuRewards()
{
    RewardedAdsController::SetOwner(
        RewardAdType::UnlockLevel, {[] {
                                        // Names the level after the last unlocked one: with
                                        // currentUnlockedLevel at 3 the subject ends in ":4".
                                        // Without the screen, the chosen LevelId is used.
                                        LevelSelectionController* s = LevelSelectionController::Existing();
                                        return LevelSubject(s ? s->currentUnlockedLevel + 1 : StaticVariables::LevelId);
                                    },
                                    GrantUnlockLevel});
    RewardedAdsController::SetOwner(RewardAdType::PlayLevelOnce,
                                    {[] { return LevelSubject(StaticVariables::LevelId); }, GrantPlayLevelOnce});
    RewardedAdsController::SetOwner(RewardAdType::UnlockMode,
                                    {[] { return std::to_string(StaticVariables::ModeId); }, GrantUnlockMode});
    RewardedAdsController::SetOwner(RewardAdType::TryPlane, {[] { return PlaneCatalogue::currentPlaneName; },
                                                             [](const RewardClaim& c) {
                                                                 // Uses the aircraft named in the claim, not
                                                                 // currentPlaneName, which may have changed since the
                                                                 // video was asked for.
                                                                 if (PlaneCatalogue* p = Catalogue())
                                                                     p->TryPlane_Awarded(c.subject);
                                                             }});
    RewardedAdsController::SetOwner(RewardAdType::UnlockPlane, {[] { return PlaneCatalogue::currentPlaneName; },
                                                                [](const RewardClaim& c) {
                                                                    if (PlaneCatalogue* p = Catalogue())
                                                                        p->UnlockPlane_Awarded(c.subject);
                                                                }});
    RewardedAdsController::SetOwner(
        RewardAdType::UnlockAllPlanes,
        {nullptr, [](const RewardClaim&) { Debug::Log("rewards: UnlockAllPlanes grants nothing in this game"); }});
}
} // namespace sky
