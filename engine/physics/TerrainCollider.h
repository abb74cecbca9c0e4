#pragma once
// The collider of a landscape: the height field of the Terrain component on the same object,
// so the ground that is drawn and the ground that is hit are the same data. Static geometry
// (on a body it only makes sense kinematic). A missing Terrain component is reported once in
// the log and leaves the collider without a shape. Call Refresh() after Terrain::Rebuild().

#include "engine/physics/Collider.h"

namespace sky
{
class TerrainCollider final : public Collider
{
public:
    SKY_COMPONENT(TerrainCollider)
    void Refresh() { MarkShapeDirty(); }

protected:
    bool Describe(ShapeDesc& out) const override;

private:
    mutable bool m_Warned = false;
};
} // namespace sky
