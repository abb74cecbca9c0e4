#pragma once
// A plain drag-to-orbit camera: a drag turns it round its target at `distance`, looking at
// it; the pitch stays within yMinLimit..yMaxLimit. It moves only while a drag lasts.
//
// Lifecycle: on a camera; a drag surface (or a test) calls OnDrag / OnEndDrag; the camera is
// placed each physics step while it orbits and a target exists.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class CameraOrbit : public Behaviour
{
public:
    SKY_COMPONENT(CameraOrbit)
    Ref<Transform> target;
    float distance = 5;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float orbitXSpeed = 7.5f;
    float orbitYSpeed = 5;
    bool orbitable = false;
    float orbitX = 0;
    float orbitY = 0;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    // A drag of `delta` screen pixels.
    void OnDrag(Vector2 delta);
    void OnEndDrag() { orbitable = false; }
};
} // namespace sky
