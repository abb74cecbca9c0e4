/*
 * Switches the camera rig between the follow view and a viewpoint on the aircraft. SetTarget swaps
 * the near clip distance, updates the stored poses and toggles this component, whose Update then
 * copies the viewpoint's pose.
 */
#include "cameras/AlternateCam.h"

#include "cameras/PreviousTransform.h"
#include "engine/render/Camera.h"

namespace sky
{
void AlternateCam::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Pivot);
    SKY_FIELD(v, m_Camera);
    SKY_FIELD(v, AlternateCam_nearClipPlane);
    SKY_FIELD(v, MainCam_nearClipPlane);
}

void AlternateCam::SetTarget(Transform* target)
{
    m_followTransform = target;
    GameObject* camObj = m_Camera.Get();
    GameObject* pivotObj = m_Pivot.Get();
    Camera* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
    PreviousTransform* camPose = camObj ? camObj->GetComponent<PreviousTransform>() : nullptr;
    PreviousTransform* pivotPose = pivotObj ? pivotObj->GetComponent<PreviousTransform>() : nullptr;
    if (target)
    {
        // A mounted viewpoint sits close to the airframe; with the defaults, the main view's
        // distance of 5 would cut away nearby parts that 0.01 keeps.
        if (cam)
            cam->nearClipPlane = AlternateCam_nearClipPlane;
        if (camPose)
            camPose->ResetTransform();
        if (pivotPose)
            pivotPose->ResetTransform();
    }
    else
    {
        if (cam)
            cam->nearClipPlane = MainCam_nearClipPlane;
        if (camPose)
            camPose->SetPreviousTransform();
        if (pivotPose)
            pivotPose->SetPreviousTransform();
    }
    // AutoCam::FollowTarget tests this flag and stands still while it is set.
    SetEnabled(target != nullptr);
}

void AlternateCam::Update()
{
    if (Transform* t = m_followTransform.Get())
        transform()->SetPositionAndRotation(t->position(), t->rotation());
}
} // namespace sky
