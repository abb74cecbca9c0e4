#pragma once
// On a drop-zone or loading-zone trigger: where the aircraft is parked while the zone's
// animation plays. Lifecycle: plain scene data.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class MissionObjects : public Behaviour
{
public:
    SKY_COMPONENT(MissionObjects)
    Ref<Transform> PlanePos;
    void Visit(FieldVisitor& v) override { SKY_FIELD(v, PlanePos); }
};
} // namespace sky
