/*
 * Two ways of moving a camera by script. The glide is started by enabling: a routine records the
 * start pose and the main camera, waits, then sets AllowLerp, and from then on Update blends
 * towards the main camera's pose of that moment, so a moving goal is still met. The follower keeps
 * no state of its own: each step reads its heading and height back from its transform.
 */
#include "cameras/LerpToMainCam.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "flight/GameController.h"

namespace sky
{
void LerpToMainCam::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, AdoptRotation);
    SKY_FIELD(v, LookAtTarget);
    SKY_FIELD(v, initialWait);
    SKY_FIELD(v, timeToLerp);
    SKY_FIELD(v, OnReachTarget);
}

void LerpToMainCam::OnEnable()
{
    if (gameObject()->activeInHierarchy())
        StartCoroutine("Begin", Begin());
}

void LerpToMainCam::OnDisable()
{
    StopCoroutine("Begin");
    AllowLerp = false;
    t = 0;
}

Routine LerpToMainCam::Begin()
{
    GameController* gc = GameController::Instance.Get();
    Camera* main = gc ? gc->aeroplaneMainCamera.Get() : nullptr;
    target = main ? main->transform() : nullptr;
    initialPos = transform()->position();
    initialRot = transform()->rotation();
    t = 0;
    co_await WaitForSeconds{initialWait};
    AllowLerp = true;
}

void LerpToMainCam::Update()
{
    if (!AllowLerp)
        return;
    Transform* to = target.Get();
    // With timeToLerp at 0 or below the glide ends in one update. The timer also runs without a
    // target, so OnReachTarget is still raised.
    t += timeToLerp > 0 ? Time::unscaledDeltaTime() / timeToLerp : 1.0f;
    float k = Mathf::Clamp01(t);
    if (to)
    {
        transform()->SetPosition(Vector3::Lerp(initialPos, to->position(), k));
        if (AdoptRotation)
            transform()->SetRotation(Quaternion::Lerp(initialRot, to->rotation(), k));
        if (LookAtTarget)
            transform()->LookAt(to->position());
    }
    if (t >= 1)
    {
        // Reset before the event, so a listener that starts another glide does not have its state
        // overwritten here.
        AllowLerp = false;
        t = 0;
        OnReachTarget.Invoke();
    }
}

void SmoothFollow::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, target);
    SKY_FIELD(v, distance);
    SKY_FIELD(v, height);
    SKY_FIELD(v, rotationDamping);
    SKY_FIELD(v, heightDamping);
}

void SmoothFollow::LateUpdate() { Step(Time::deltaTime()); }

void SmoothFollow::Step(float dt)
{
    Transform* to = target.Get();
    if (!to)
        return;
    float wantedHeading = to->eulerAngles().y;
    float wantedHeight = to->position().y + height;
    Transform* self = transform();
    float heading = Mathf::LerpAngle(self->eulerAngles().y, wantedHeading, Mathf::Clamp01(rotationDamping * dt));
    float h = Mathf::Lerp(self->position().y, wantedHeight, Mathf::Clamp01(heightDamping * dt));
    // With heading 0 and distance 10 this is 10 units behind the target along z.
    Vector3 p = to->position() - Quaternion::Euler(0, heading, 0) * Vector3::Forward() * distance;
    p.y = h;
    self->SetPosition(p);
    self->LookAt(to->position());
}
} // namespace sky
