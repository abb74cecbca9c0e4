#pragma once
// Turns a displayed object under the finger, or on its own: while the primary pointer is held
// the target turns about its own vertical axis with the pointer's sideways movement; left
// alone it turns at autoRotateSpeed when AutoRotate is on. The camera object, if given, eases
// towards the target's rotation each frame (a camera parented to a turntable).
//
// Lifecycle: on a showroom object; steps after every frame while enabled. Both rotations are
// remembered on start and put back on deactivation, so a screen shown again starts square.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace sky
{
class CamRotate : public Behaviour
{
public:
    SKY_COMPONENT(CamRotate)
    bool DoNotRotate = false;
    bool TakeInput = true;
    bool AutoRotate = false;
    Ref<Transform> camObj;
    Ref<Transform> target;
    float autoRotateSpeed = 10; // degrees a second
    Vector2 prevPos;
    Quaternion initialRotation;
    Quaternion initialtargetRotation;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    // One step: `held` whether the primary pointer is down, at `pointer` (screen pixels).
    void Step(float dt, bool held, Vector2 pointer);
    void ToggleRotation() { DoNotRotate = !DoNotRotate; }

private:
    bool m_WasHeld = false;
    bool m_Started = false;
};
} // namespace sky
