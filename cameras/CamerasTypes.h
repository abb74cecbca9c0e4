#pragma once
// Registers the camera subsystem's component types. Call once at start-up.

namespace sky
{
void RegisterCamerasTypes();
} // namespace sky
