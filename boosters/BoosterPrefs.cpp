/*
 * Keeps the boosters' use counts in the saved game. GetAvailableCount turns any unusable stored
 * value into 0, and credit and debit both start from that reading, so a bad value is replaced at
 * the next change. InitializeBoosterPrefs fills in missing keys and should run before the counts
 * are shown.
 */
#include "boosters/BoosterPrefs.h"

#include <climits>

#include "boosters/Booster.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sky
{
void BoosterPrefs::InitializeBoosterPrefs()
{
    // Only a missing key is written: a stored 0 means the uses are spent and must not be refilled.
    for (const Ref<Booster>& r : AllBoosters)
        if (const Booster* b = r.Get(); b && !b->PrefString.empty() && !PlayerPrefs::HasKey(b->PrefString))
            PlayerPrefs::SetInt(b->PrefString, b->initialBoosterCount);
}

int BoosterPrefs::GetAvailableCount(const Booster* booster)
{
    if (!booster || booster->PrefString.empty() || !PlayerPrefs::HasKey(booster->PrefString))
        return 0;
    // A getter of the wrong type gives its default: INT_MIN marks a count stored as text or
    // as a float.
    int n = PlayerPrefs::GetInt(booster->PrefString, INT_MIN);
    if (n == INT_MIN || n < 0 || n > kMaxCount)
    {
        Debug::LogWarning("boosters: the saved count \"" + booster->PrefString + "\" is not a count of 0.." +
                          std::to_string(kMaxCount) + "; read as 0");
        return 0;
    }
    return n;
}

// The sum stops at kMaxCount: 9998 plus a reward of 3 is stored as 9999. A negative reward adds
// nothing.
void BoosterPrefs::CreditBoostersCount(const Booster* booster)
{
    if (booster && !booster->PrefString.empty())
        PlayerPrefs::SetInt(booster->PrefString,
                            std::min(kMaxCount, GetAvailableCount(booster) + std::max(0, booster->RewardBoosterCount)));
}

void BoosterPrefs::DebitBoostersCount(const Booster* booster)
{
    if (booster && !booster->PrefString.empty())
        PlayerPrefs::SetInt(booster->PrefString, std::max(0, GetAvailableCount(booster) - 1));
}
} // namespace sky
