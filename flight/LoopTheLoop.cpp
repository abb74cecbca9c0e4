/*
 * Plays the loop as two coroutines: PerformStep sets up cameras, colliders and model, then swaps
 * the following camera for the gliding one, while PathStep hides the drawn path. The end comes
 * from the glide's arrival, which calls FinishLoopTheLoop, and HaltBooster reaches the same method
 * early. ImmobilizePlayerPlane and MobilizePlayerPlane work as a pair through m_Frozen and the two
 * held velocities, so a release restores only what a freeze has saved.
 */
#include "flight/LoopTheLoop.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "flight/AeroplaneController.h"
#include "flight/FlightCameras.h"
#include "flight/GameController.h"
#include "flight/ModelAnimator.h"
#include "progress/Screens.h"

namespace sky
{
void LoopTheLoop::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Anim);
    SKY_FIELD(v, PlaneDummyPath);
    SKY_FIELD(v, HidePathAfter);
    SKY_FIELD(v, AnimRig);
    SKY_FIELD(v, AnimCameraOffset);
    SKY_FIELD(v, AnimCamSmoothFollow);
    SKY_FIELD(v, SmoothFollowTime);
    SKY_FIELD(v, AnimCamLerpToMainCam);
    SKY_FIELD(v, PlaneAnimator);
    SKY_FIELD(v, loopTheloopAnimName);
    SKY_FIELD(v, Plane);
    SKY_FIELD(v, PlaneCollider);
    SKY_FIELD(v, PlaneMissionCollider);
    SKY_FIELD(v, OnAnimStart);
    SKY_FIELD(v, OnAnimComplete);
}

void LoopTheLoop::Awake()
{
    // The home positions must be read before a loop hangs the colliders under the model;
    // MobilizePlayerPlane writes them back.
    if (GameObject* c = PlaneCollider.Get())
        ColliderPosition = c->transform()->localPosition();
    if (GameObject* c = PlaneMissionCollider.Get())
        MissionColliderPosition = c->transform()->localPosition();
    // A rig already set in Anim is used as it is. A follower or glide already set is kept too, and
    // only the missing ones are looked up on the new rig.
    if (!Anim && !AnimRig.Empty())
        if (std::shared_ptr<Prefab> rig = AnimRig.Get())
        {
            GameObject* root = Instantiate(*rig);
            root->SetActive(false);
            Anim = root;
            if (!AnimCamSmoothFollow)
                AnimCamSmoothFollow = root->GetComponentInChildren<TargetFollower>(true);
            if (!AnimCamLerpToMainCam)
                AnimCamLerpToMainCam = root->GetComponentInChildren<CameraGlide>(true);
        }
    if (TargetFollower* follow = AnimCamSmoothFollow.Get())
    {
        AnimCameraComp = follow->GetComponent<Camera>();
        if (!follow->target)
            if (ModelAnimator* a = PlaneAnimator.Get())
                follow->target = a->transform();
    }
    // Added once here and not per loop, so one arrival finishes the loop once. The listener
    // captures this, which is why OnDestroy takes it off.
    if (CameraGlide* glide = AnimCamLerpToMainCam.Get())
        glide->OnReachTarget.AddListener([this] { FinishLoopTheLoop(); });
}

void LoopTheLoop::OnDestroy()
{
    if (CameraGlide* glide = AnimCamLerpToMainCam.Get())
        glide->OnReachTarget.RemoveAllListeners();
    // The rig made from the template is the aircraft's: it goes with it.
    if (!AnimRig.Empty())
        if (GameObject* a = Anim.Get())
            World::Destroy(a);
}

void LoopTheLoop::PlaceCamera()
{
    TargetFollower* follow = AnimCamSmoothFollow.Get();
    if (!follow)
        return;
    // Beside and behind the aircraft, level with it, looking at it: a loop seen from the side.
    Transform* self = transform();
    // Only the yaw is kept, so a banked or pitched aircraft does not swing the camera under or
    // over itself. At yaw 0 the default offset puts it at x - 50, y + 14, z - 40.
    Quaternion heading = Quaternion::Euler(0, self->eulerAngles().y, 0);
    Vector3 at = self->position();
    follow->transform()->SetPosition(at + heading * AnimCameraOffset);
    follow->transform()->LookAt(at);
}

GameObject* LoopTheLoop::MainPlaneCam() const
{
    ScreenManager* screens = ScreenManager::Existing();
    return screens ? screens->MainPlaneCam() : nullptr;
}

void LoopTheLoop::StartLoopTheLoop()
{
    if (ModelAnimator* a = PlaneAnimator.Get())
        a->StopPlayback();
    // A restart drops the waits of the loop before it; otherwise an old PathStep could hide the
    // new path too early.
    StopAllCoroutines();
    // Set before OnAnimStart, so its listeners already see Running() as true.
    m_Running = true;
    OnAnimStart.Invoke();
    StartCoroutine("PerformStep", PerformStep());
    StartCoroutine("PathStep", PathStep());
}

Routine LoopTheLoop::PerformStep()
{
    GameController* gc = GameController::Instance.Get();
    Camera* main = gc ? gc->aeroplaneMainCamera.Get() : nullptr;
    // With the same field of view the picture does not change zoom when the main camera takes over
    // again.
    if (Camera* cam = AnimCameraComp.Get(); cam && main)
        cam->fieldOfView = main->fieldOfView;
    // Placed before the follower is switched on, so that it starts filming from this spot.
    PlaceCamera();
    if (TargetFollower* follow = AnimCamSmoothFollow.Get())
        follow->SetEnabled(true);
    if (CameraGlide* glide = AnimCamLerpToMainCam.Get())
        glide->SetEnabled(false);
    if (GameObject* rig = MainPlaneCam())
        rig->SetActive(false);
    ImmobilizePlayerPlane();
    if (GameObject* a = Anim.Get())
        a->SetActive(true);
    if (GameObject* p = PlaneDummyPath.Get())
        p->SetActive(true);
    if (ModelAnimator* a = PlaneAnimator.Get())
    {
        a->SetEnabled(true);
        // Play works out the radius, so Radius() may be read for the path's scale only after it.
        a->Play(loopTheloopAnimName);
        // The path drawn is the circle the model flies.
        if (GameObject* p = PlaneDummyPath.Get())
        {
            float r = a->Radius();
            p->transform()->SetLocalScale({r, r, r});
        }
    }
    // After this wait the glide has the camera. This routine does not end the loop itself; that is
    // left to the glide's arrival or to HaltBooster.
    co_await WaitForSeconds{SmoothFollowTime};
    if (TargetFollower* follow = AnimCamSmoothFollow.Get())
        follow->SetEnabled(false);
    if (CameraGlide* glide = AnimCamLerpToMainCam.Get())
        glide->SetEnabled(true);
}

Routine LoopTheLoop::PathStep()
{
    // A routine of its own, so HidePathAfter counts from the start whatever SmoothFollowTime is.
    co_await WaitForSeconds{HidePathAfter};
    if (GameObject* p = PlaneDummyPath.Get())
        p->SetActive(false);
}

void LoopTheLoop::ImmobilizePlayerPlane()
{
    AeroplaneController* ac = GetComponent<AeroplaneController>();
    // A second start while still frozen must not save again: it would replace the held velocities
    // with those of the stopped body.
    if (ac && !m_Frozen)
    {
        // The freeze stops the body dead; the loop hands it back at the speed it had.
        if (Rigidbody* rb = ac->GetRigidbody())
        {
            m_HeldVelocity = rb->velocity();
            m_HeldAngularVelocity = rb->angularVelocity();
        }
        ac->ImmobilizeLTL();
        m_Frozen = true;
    }
    if (ModelAnimator* a = PlaneAnimator.Get())
        for (GameObject* c : {PlaneCollider.Get(), PlaneMissionCollider.Get()})
            if (c)
                c->transform()->SetParent(a->transform(), true);
}

void LoopTheLoop::MobilizePlayerPlane()
{
    AeroplaneController* ac = GetComponent<AeroplaneController>();
    // Without a freeze nothing is restored, so a halt with no loop running leaves the aircraft's
    // speed alone.
    if (ac && m_Frozen)
    {
        ac->MobilizeLTL();
        if (Rigidbody* rb = ac->GetRigidbody())
        {
            rb->SetVelocity(m_HeldVelocity);
            rb->SetAngularVelocity(m_HeldAngularVelocity);
        }
        m_Frozen = false;
    }
    Transform* home = Plane ? Plane->transform() : transform();
    if (GameObject* c = PlaneCollider.Get())
    {
        // The parent comes first, because the local position and rotation that follow are measured
        // from it.
        c->transform()->SetParent(home, false);
        c->transform()->SetLocalPosition(ColliderPosition);
        c->transform()->SetLocalRotation(Quaternion::Identity());
    }
    if (GameObject* c = PlaneMissionCollider.Get())
    {
        c->transform()->SetParent(home, false);
        c->transform()->SetLocalPosition(MissionColliderPosition);
        c->transform()->SetLocalRotation(Quaternion::Identity());
    }
}

void LoopTheLoop::FinishLoopTheLoop()
{
    if (CameraGlide* glide = AnimCamLerpToMainCam.Get())
        glide->SetEnabled(false);
    if (GameObject* a = Anim.Get())
        a->SetActive(false);
    // Follower on and glide off is the state in which PerformStep also begins a loop.
    if (TargetFollower* follow = AnimCamSmoothFollow.Get())
        follow->SetEnabled(true);
    if (ModelAnimator* a = PlaneAnimator.Get())
    {
        a->StopPlayback();
        a->Rebind();
        a->UpdateBy(0);
        a->SetEnabled(false);
    }
    // Rebind has put the model back at its rest pose, which is where a loop ends anyway.
    if (GameObject* rig = MainPlaneCam())
        rig->SetActive(true);
    // A halt with no loop running stays silent, while one that cuts a loop short does report
    // completion. Listeners run with the aircraft still frozen and Running() still true.
    if (m_Running)
        OnAnimComplete.Invoke();
    MobilizePlayerPlane();
    m_Running = false;
}

void LoopTheLoop::HaltBooster()
{
    // The waits go first; a PerformStep still pending would otherwise switch the glide on again
    // after the finish.
    StopAllCoroutines();
    if (GameObject* p = PlaneDummyPath.Get())
        p->SetActive(false);
    FinishLoopTheLoop();
}
} // namespace sky
