#pragma once
// Registers this subsystem's component types so content files can name them. Call once at start-up.

namespace sky
{
void RegisterAnalyticsTypes();
} // namespace sky
