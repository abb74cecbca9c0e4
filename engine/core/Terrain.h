#pragma once
// Terrain: owns the height field of a landscape object. The terrain's collider (physics) and
// its mesh (renderer) on the same object both read it, so they always agree. The field is
// built from the description on first use and kept until the description changes; a terrain
// with the description of one of the last two built shares that field (the gameplay scene is
// loaded again after every mission).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/HeightField.h"

namespace sky
{
void VisitFields(FieldVisitor& v, FlatZone& z);
void VisitFields(FieldVisitor& v, HeightFieldDesc& d);

class Terrain final : public Component
{
public:
    SKY_COMPONENT(Terrain)
    HeightFieldDesc desc;

    void Visit(FieldVisitor& v) override;
    std::shared_ptr<const HeightField> GetHeightField();
    // World-space height of the ground under a world x/z (the terrain's transform applied).
    float SampleHeight(const Vector3& worldPosition);
    // Call after changing desc in code.
    void Rebuild() { m_Field.reset(); }

private:
    std::shared_ptr<const HeightField> m_Field;
};
} // namespace sky
