/*
 * Drags add to two stored angles, and the physics step turns these into a pose, so several drags
 * between two steps add up to one move.
 */
#include "cameras/CameraOrbit.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace sky
{
void CameraOrbit::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, target);
    SKY_FIELD(v, distance);
    SKY_FIELD(v, yMinLimit);
    SKY_FIELD(v, yMaxLimit);
    SKY_FIELD(v, orbitXSpeed);
    SKY_FIELD(v, orbitYSpeed);
}

void CameraOrbit::Start()
{
    Vector3 e = transform()->eulerAngles();
    orbitX = e.y;
    // A pitch read as 350 becomes -10; otherwise the clamp would send it to yMaxLimit.
    orbitY = e.x > 180 ? e.x - 360 : e.x;
}

void CameraOrbit::OnDrag(Vector2 delta)
{
    orbitable = true;
    orbitX += delta.x * orbitXSpeed * 0.02f;
    orbitY -= delta.y * orbitYSpeed * 0.02f;
}

void CameraOrbit::FixedUpdate()
{
    Transform* t = target.Get();
    if (!orbitable || !t)
        return;
    if (orbitY < -360)
        orbitY += 360;
    if (orbitY > 360)
        orbitY -= 360;
    orbitY = Mathf::Clamp(orbitY, yMinLimit, yMaxLimit);
    Quaternion r = Quaternion::Euler(orbitY, orbitX, 0);
    // Backing off along the rotation's own forward axis keeps the target centred at any angle.
    transform()->SetPositionAndRotation(t->position() + r * Vector3(0, 0, -distance), r);
}
} // namespace sky
