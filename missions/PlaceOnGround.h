#pragma once
// Puts its object on the ground under it when it wakes (a fire on a hillside, a marker placed
// by its x and z): the highest ground or water found straight below, plus `m_Offset`.
// Lifecycle: a behaviour on a scene object or template root; it acts once, on its first frame (after it is placed).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class PlaceOnGround : public Behaviour
{
public:
    SKY_COMPONENT(PlaceOnGround)
    float m_Offset = 0;
    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_Offset); }
    void Start() override;

private:
    bool m_Placed = false;
};
} // namespace sky
