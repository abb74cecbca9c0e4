/*
 * Lists a booster's scene values by name for the field visitor; soundOn is not among them, being
 * run-time state that BoostersController sets.
 */
#include "boosters/Booster.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky
{
void Booster::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Booster_Ad_Btn);
    SKY_FIELD(v, Booster_Btn);
    SKY_FIELD(v, AvailableCounterTxt);
    SKY_FIELD(v, Booster_ActiveObj);
    SKY_FIELD(v, Booster_FillLerp);
    SKY_FIELD(v, Booster_Duration);
    SKY_FIELD(v, PrefString);
    SKY_FIELD(v, initialBoosterCount);
    SKY_FIELD(v, RewardBoosterCount);
    SKY_FIELD(v, BoosterSFX);
}
} // namespace sky
