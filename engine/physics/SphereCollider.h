#pragma once
// A sphere collider of `radius` around `center` (local space; the largest axis of the
// object's scale applies to the radius). See Collider.h for the lifecycle.

#include "engine/physics/Collider.h"

namespace sky
{
class SphereCollider final : public Collider
{
public:
    SKY_COMPONENT(SphereCollider)
    void Visit(FieldVisitor& v) override;

    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& c);
    float radius() const { return m_Radius; }
    void SetRadius(float r);

protected:
    bool Describe(ShapeDesc& out) const override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
};
} // namespace sky
