#pragma once
// A follower whose camera sits on a pivot under the rig's root: root (follows the target),
// pivot (the camera's offset), camera. The camera and pivot are found on creation.

#include "cameras/AbstractTargetFollower.h"

namespace sky
{
class PivotBasedCameraRig : public AbstractTargetFollower
{
public:
    Ref<Transform> m_Cam;
    Ref<Transform> m_Pivot;
    Vector3 m_LastTargetPosition;

    void Awake() override { FindCameraAndPivot(); }
    virtual void FindCameraAndPivot();
};
} // namespace sky
