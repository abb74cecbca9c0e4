/*
 * Makes three component types known to ComponentTypes; content that names one needs this call to
 * have run first.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/AnalyticsCall.h"
#include "analytics/ThirdPartyAssetsController.h"
#include "engine/core/ComponentTypes.h"

namespace sky
{
void RegisterAnalyticsTypes()
{
    ComponentTypes::Register<AnalyticsCall>();
    ComponentTypes::Register<ThirdPartyAssetsController>();
    ComponentTypes::Register<CustomEventReporter>();
}
} // namespace sky
