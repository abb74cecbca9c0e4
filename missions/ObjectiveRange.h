#pragma once
// How far the aircraft is from the running mission's current objective: the objective
// indicator's own measurement when the scene has the indicator, otherwise measured here to
// the current objective's marker (its location while it has none). The quests that keep a
// distance (following, escorting, the drop and fire buttons) read it through this one place.
// Transient: measured on each call.

#include "engine/math/Vector.h"

namespace sky
{
class Mission;
class GameObject;

namespace ObjectiveRange
{
// The current objective's marker, or its location when it has no marker; null past the last.
GameObject* CurrentTarget(Mission* m);
// Metres from `from` to the current objective, or -1 when there is none.
float Distance(Mission* m, const Vector3& from);
// The distance the quests use: the indicator's where there is one, else from the aircraft.
float FromAircraft(Mission* m);
} // namespace ObjectiveRange
} // namespace sky
