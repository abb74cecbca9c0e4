/*
 * Adds the autopilot behaviour to the engine's component types when called.
 */
#include "autopilot/AutopilotTypes.h"

#include "autopilot/Autopilot.h"
#include "engine/core/ComponentTypes.h"

namespace sky
{
void RegisterAutopilotTypes() { ComponentTypes::Register<Autopilot>(); }
} // namespace sky
