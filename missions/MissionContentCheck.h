#pragma once
// What a mission of each kind needs from its content, checked when the catalogue is built:
// the target aircraft and its route of a follow, escort, refuelling or attack mission, the
// green zone of a refuelling, the fire of a fire mission, the target volume of a drop, the
// object each drop, spray, missile or pick-up objective hands out. A mission that lacks one
// is a content error at start-up, with a message naming the mission, the objective and what
// is missing, instead of a mission that cannot be finished in mid-flight.
// Reads templates without building anything that lives on.

#include <string>

namespace sky
{
class Mission;

// Empty when the mission has everything it needs; else the first problem found.
std::string CheckMissionContent(Mission& m);
} // namespace sky
