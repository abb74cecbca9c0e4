/*
 * Keeps a running pulse count that grows until ResetCount, so reset it before measuring.
 */
#include "flight/Haptics.h"

#include "engine/core/Log.h"

namespace sky::Haptics
{
namespace
{
int g_HeavyImpacts = 0;
}

void HeavyImpact()
{
    ++g_HeavyImpacts;
    Debug::LogVerbose("Haptic: heavy impact");
}
int HeavyImpactCount() { return g_HeavyImpacts; }
void ResetCount() { g_HeavyImpacts = 0; }
} // namespace sky::Haptics
