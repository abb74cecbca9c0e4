#pragma once
// Haptic pulses. The game asks for a heavy-impact pulse at hard contacts and landings; the
// local implementation counts the pulses and logs them (the controller rumble arrives with
// the platform layer). Process-wide; tests read and reset the count.

namespace sky::Haptics
{
void HeavyImpact();
int HeavyImpactCount();
void ResetCount();
} // namespace sky::Haptics
