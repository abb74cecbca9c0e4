#pragma once
// One booster of the inventory (speed, wing smoke, shield and the four manoeuvres).
// Lifecycle: a behaviour on the booster panel of the gameplay HUD; the aircraft's hooks take
// it as the record of what was switched. The inventory logic comes with the boosters work.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Booster : public Behaviour
{
public:
    SKY_COMPONENT(Booster)
    float Booster_Duration = 0;
    std::string PrefString;
    int initialBoosterCount = 0;
    int RewardBoosterCount = 0;
    // Whether the booster's sound plays (SetBoosterSound).
    bool soundOn = false;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, Booster_Duration);
        SKY_FIELD(v, PrefString);
        SKY_FIELD(v, initialBoosterCount);
        SKY_FIELD(v, RewardBoosterCount);
    }
};
} // namespace sky
