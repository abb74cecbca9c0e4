#pragma once
// A capsule collider: a cylinder with round ends, `height` long overall (ends included) along
// the local axis `direction` (0 = x, 1 = y, 2 = z), of `radius`, around `center`. See
// Collider.h for the lifecycle.

#include "engine/physics/Collider.h"

namespace sky
{
class CapsuleCollider final : public Collider
{
public:
    SKY_COMPONENT(CapsuleCollider)
    void Visit(FieldVisitor& v) override;

    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& c);
    float radius() const { return m_Radius; }
    void SetRadius(float r);
    float height() const { return m_Height; }
    void SetHeight(float h);
    int direction() const { return m_Direction; }
    void SetDirection(int axis);

protected:
    bool Describe(ShapeDesc& out) const override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
};
} // namespace sky
