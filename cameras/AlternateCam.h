#pragma once
// Fixed viewpoints mounted on the aircraft (cockpit, wing, tail). While a viewpoint is set the
// rig root copies its placement each frame and the follow camera is suspended.
// Lifecycle: on the MainPlaneCam rig's root, next to AutoCam; disabled while the main view is
// active. The viewpoint is a handle and reads null once the aircraft goes.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class AlternateCam : public Behaviour
{
public:
    SKY_COMPONENT(AlternateCam)
    Ref<Transform> m_followTransform;
    Ref<GameObject> m_Pivot;
    Ref<GameObject> m_Camera;
    float AlternateCam_nearClipPlane = 0.01f;
    float MainCam_nearClipPlane = 5;

    void Visit(FieldVisitor& v) override;
    void Update() override;
    void SetTarget(Transform* target);
};
} // namespace sky
