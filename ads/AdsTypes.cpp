#include "ads/AdsTypes.h"

#include "engine/core/ComponentTypes.h"
#include "ads/AdOnNoTouch.h"

namespace sky
{
void RegisterAdsTypes()
{
    ComponentTypes::Register<AdOnNoTouch>();
}
} // namespace sky
