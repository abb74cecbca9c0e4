#pragma once
// A water surface: an endless flat plane through the object's position, facing the object's
// up axis. Solid by default, so wheels and hulls can touch it (tag the object "Water" for the
// game to know what it touched); disable it to let things sink. See Collider.h.

#include "engine/physics/Collider.h"

namespace sky
{
class WaterCollider final : public Collider
{
public:
    SKY_COMPONENT(WaterCollider)

protected:
    bool Describe(ShapeDesc& out) const override;
};
} // namespace sky
