#pragma once
// A box collider: `size` along the object's local axes around `center`, both in the object's
// local space (the object's scale applies). See Collider.h for the lifecycle.

#include "engine/physics/Collider.h"

namespace sky
{
class BoxCollider final : public Collider
{
public:
    SKY_COMPONENT(BoxCollider)
    void Visit(FieldVisitor& v) override;

    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return m_Size; }
    void SetSize(const Vector3& s);

protected:
    bool Describe(ShapeDesc& out) const override;

private:
    Vector3 m_Center;
    Vector3 m_Size = Vector3::One();
};
} // namespace sky
