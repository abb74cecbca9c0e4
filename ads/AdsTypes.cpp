#include "ads/AdsTypes.h"

#include "ads/AdOnNoTouch.h"
#include "engine/core/ComponentTypes.h"

namespace sky
{
void RegisterAdsTypes() { ComponentTypes::Register<AdOnNoTouch>(); }
} // namespace sky
