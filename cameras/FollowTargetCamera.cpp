/*
 * Moves a shared camera rig to chase a helicopter. The announcement handler gathers the anchors,
 * takes the rig through TakeRig and makes one full-weight turn; after that FixedUpdate repeats
 * Follow. Camera() chooses what moves: the pivot if the rig's AutoCam has one, otherwise this
 * object. An announcement of another kind of aircraft, or a null one, gives the rig back.
 */
#include "cameras/FollowTargetCamera.h"

#include "cameras/AlternateCam.h"
#include "cameras/AutoCam.h"

#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"
#include "flight/HelicopterController.h"
#include <algorithm>

namespace sky
{
void FollowTargetCamera::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Target);
    SKY_FIELD(v, PositionFolowForce);
    SKY_FIELD(v, RotationFolowForce);
    SKY_FIELD(v, CamPositions);
}

void FollowTargetCamera::OnEnable()
{
    AeroplaneController::PlaneInstantiated.Add(this, &FollowTargetCamera::OnPlaneInstantiated);
}

void FollowTargetCamera::OnDisable()
{
    AeroplaneController::PlaneInstantiated.Remove(this, &FollowTargetCamera::OnPlaneInstantiated);
}

void FollowTargetCamera::Start() { camNexPosNum = 0; }

void FollowTargetCamera::OnPlaneInstantiated(AeroplaneController* ac)
{
    bool helicopter = ac && ac->GetComponent<HelicopterController>();
    if (!helicopter)
    {
        // Without this check, a pivot pose that was never saved would be written over the rig.
        if (m_Following)
            TakeRig(false);
        return;
    }
    CamPositions.clear();
    if (Transform* anchors = ac->transform()->Find("CamPositions"))
        for (Transform* a : anchors->children())
            CamPositions.emplace_back(a);
    camNexPosNum = 0;
    m_Helicopter = ac->transform();
    Target = CamPositions.empty() ? Ref<Transform>(ac->transform()) : CamPositions.front();
    // A second helicopter in a row must not take the rig again, or the chase pose would be saved
    // as the one to restore.
    if (!m_Following)
        TakeRig(true);
    // Start on the anchor rather than gliding in from wherever the rig was.
    Transform* cam = Camera();
    if (Transform* t = Target.Get(); t && cam)
    {
        cam->SetPosition(t->position());
        // The step length is chosen so that the rotation weight comes out as 1: at a force of 5, 5
        // * 0.2 = 1.
        Follow(1.0f / std::max(RotationFolowForce, 0.01f));
    }
}

Transform* FollowTargetCamera::Camera() const
{
    AutoCam* cam = m_PlaneCamera.Get();
    Transform* pivot = cam ? cam->m_Pivot.Get() : nullptr;
    return pivot ? pivot : transform();
}

void FollowTargetCamera::TakeRig(bool take)
{
    if (!m_PlaneCamera)
        m_PlaneCamera = GetComponent<AutoCam>();
    AutoCam* cam = m_PlaneCamera.Get();
    Transform* pivot = cam ? cam->m_Pivot.Get() : nullptr;
    if (take)
    {
        if (cam)
            cam->SetEnabled(false);
        if (pivot)
        {
            // Saved in local space, since the root itself moves with the helicopter during the
            // chase.
            m_PivotPosition = pivot->localPosition();
            m_PivotRotation = pivot->localRotation();
        }
    }
    else
    {
        // The pivot goes back before AutoCam is enabled, so it resumes with the layout it had.
        if (pivot)
        {
            pivot->SetLocalPosition(m_PivotPosition);
            pivot->SetLocalRotation(m_PivotRotation);
        }
        if (cam)
            cam->SetEnabled(true);
        Target.Reset();
    }
    m_Following = take;
}

void FollowTargetCamera::ChangeCam()
{
    ++camNexPosNum;
    // The index runs 0, 1, 0; with a single anchor, index 1 fails the size check below and Target
    // stays as it is.
    if (camNexPosNum == 2)
        camNexPosNum = 0;
    if (camNexPosNum < static_cast<int>(CamPositions.size()))
        Target = CamPositions[static_cast<size_t>(camNexPosNum)];
}

void FollowTargetCamera::FixedUpdate()
{
    // A viewpoint of the camera button holds the rig while it is on; the chase resumes after.
    AlternateCam* viewpoint = GetComponent<AlternateCam>();
    if (m_Following && !(viewpoint && viewpoint->enabled()))
        Follow(Time::deltaTime());
}

void FollowTargetCamera::Follow(float dt)
{
    Transform* target = Target.Get();
    if (!target)
        return;
    Vector3 flatForward = target->forward();
    flatForward.y = 0;
    // A target pointing straight up or down has no heading, so the world's forward axis stands in.
    flatForward = flatForward.Magnitude() > 1e-5f ? flatForward.Normalized() : Vector3::Forward();
    Quaternion level = Quaternion::LookRotation(flatForward, Vector3::Up());
    Transform* cam = Camera();
    // The rig's root stays on the helicopter, level; the camera glides to the anchor.
    Vector3 camAt = cam->position();
    // The pivot's world pose is read before the root moves, because moving a parent carries its
    // children along.
    Quaternion camRot = cam->rotation();
    if (Transform* heli = m_Helicopter.Get(); heli && cam != transform())
        transform()->SetPositionAndRotation(heli->position(), level);
    // At a force of 5 and a step of 0.02 seconds, a tenth of the remaining distance is covered.
    cam->SetPosition(Vector3::Lerp(camAt, target->position(), PositionFolowForce * dt));
    cam->SetRotation(Quaternion::Slerp(camRot, level, RotationFolowForce * dt));
}
} // namespace sky
