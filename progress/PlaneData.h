#pragma once
// The catalogue entry of an aircraft, on each aircraft template (shared by the aircraft, the
// saved game and the garage screens, so it sits low). Only the id the aircraft
// reads at start is here so far; the plane catalogue work adds the prices and statistics.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class PlaneData : public Behaviour
{
public:
    SKY_COMPONENT(PlaneData)
    std::string PlaneName;
    int PlaneId = 0;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, PlaneName);
        SKY_FIELD(v, PlaneId);
    }
};
} // namespace sky
