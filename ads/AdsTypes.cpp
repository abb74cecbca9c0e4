#include "ads/AdsTypes.h"

#include "ads/AdOnNoTouch.h"
#include "ads/RewardedAdsController.h"
#include "engine/core/ComponentTypes.h"

namespace sky
{
void RegisterAdsTypes()
{
    ComponentTypes::Register<AdOnNoTouch>();
    ComponentTypes::Register<RewardedAdsController>();
}
} // namespace sky
