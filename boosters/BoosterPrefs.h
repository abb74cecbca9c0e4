#pragma once
// The booster counts in the saved game: one int per booster under its PrefString, the number
// of uses left. A missing count is written as the booster's initialBoosterCount; a stored
// count that is not an int, is negative or is beyond kMaxCount is read as 0 (and logged), and
// the next use or reward writes a good value over it.
//
// Lifecycle: a behaviour next to BoostersController; AllBoosters lists the seven boosters.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Booster;

class BoosterPrefs : public Behaviour
{
public:
    SKY_COMPONENT(BoosterPrefs)
    static constexpr int kMaxCount = 9999;

    std::vector<Ref<Booster>> AllBoosters;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, AllBoosters); }

    void InitializeBoosterPrefs();
    static int GetAvailableCount(const Booster* booster);
    static void CreditBoostersCount(const Booster* booster);
    static void DebitBoostersCount(const Booster* booster);
};
} // namespace sky
