#pragma once
// Registers the flight subsystem's component types (and the methods content may bind to
// UI events) so content files can name them. Call once at start-up.

namespace sky
{
void RegisterFlightTypes();
} // namespace sky
