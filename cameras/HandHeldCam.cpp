/*
 * Circles a showroom camera around a target, by drag or slowly on its own, and fades the
 * surrounding interface during a drag. LateUpdate feeds Step, which turns yaw and pitch into a
 * rotation, eases the distance and places the camera. The presets run a coroutine that shifts the
 * same xDeg, yDeg and desiredDistance that Step works with, rather than the transform. Starting a
 * glide or a fade first stops the one of its kind already running.
 */
#include "cameras/HandHeldCam.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

namespace sky
{
namespace
{
// Wrapped once into -360..360, then held to the limits.
float WrapAndClamp(float angle, float lo, float hi)
{
    // With limits of -360 and 360, 370 becomes 10 instead of sticking at 360, so turning can go
    // on.
    if (angle < -360)
        angle += 360;
    if (angle > 360)
        angle -= 360;
    return Mathf::Clamp(angle, lo, hi);
}

// A count of frames, not a time: at 60 frames a second a glide takes a third of a second.
constexpr int kGlideFrames = 20;
constexpr float kFadeSeconds = 0.5f;
} // namespace

void HandHeldCam::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, targetObject);
    SKY_FIELD(v, targetOffset);
    SKY_FIELD(v, averageDistance);
    SKY_FIELD(v, minDistance);
    SKY_FIELD(v, maxDistance);
    SKY_FIELD(v, xSpeed);
    SKY_FIELD(v, ySpeed);
    SKY_FIELD(v, yMinLimit);
    SKY_FIELD(v, yMaxLimit);
    SKY_FIELD(v, zoomDampening);
    SKY_FIELD(v, AutoSpeed);
    SKY_FIELD(v, m_SpinCarryPerSecond);
    SKY_FIELD(v, m_BarCanvasGroup);
    SKY_FIELD(v, m_SelectionScreeCanvasGroup);
    SKY_FIELD(v, m_SelectionScreenCamera);
}

void HandHeldCam::Awake() { ClaimInstance(); }

void HandHeldCam::Start()
{
    FindTarget();
    currentDistance = desiredDistance = averageDistance;
    rotation = desiredRotation = transform()->rotation();
    Vector3 e = transform()->eulerAngles();
    xDeg = e.y;
    yDeg = e.x > 180 ? e.x - 360 : e.x;
    if (Transform* t = targetObject.Get())
        position = t->position() - (rotation * Vector3::Forward() * currentDistance + targetOffset);
    // Comes last because the glide works out its steps from the angles and distance set above.
    SetMainPos();
}

void HandHeldCam::OnDisable()
{
    // A drag cut short by the screen closing leaves nothing faded or narrowed behind.
    isDragging = false;
    m_Spin = 0;
    ResetSelectionCamera();
}

void HandHeldCam::FindTarget()
{
    if (targetObject && targetObject->gameObject()->activeInHierarchy())
        return;
    if (targetObject)
        return; // there, but switched off: wait for it
    // Reached only when there is no target at all: an empty object averageDistance ahead gives the
    // camera something to circle.
    GameObject* made = GameObject::Create("Cam Target");
    made->transform()->SetPosition(transform()->position() + transform()->forward() * averageDistance);
    targetObject = made->transform();
}

void HandHeldCam::LateUpdate()
{
    float dx = 0, dy = 0;
    if (isDragging)
    {
        dx = Input::GetAxis("Mouse X");
        dy = Input::GetAxis("Mouse Y");
    }
    Step(Time::deltaTime(), dx, dy);
}

void HandHeldCam::Step(float dt, float pointerX, float pointerY)
{
    Transform* target = targetObject.Get();
    if (!target || !target->gameObject()->activeInHierarchy())
    {
        // A missing target is replaced here and used from the next step on; an inactive one just
        // holds the camera still.
        FindTarget();
        return;
    }
    if (isDragging)
    {
        float turn = pointerX * xSpeed * 0.02f;
        xDeg = WrapAndClamp(xDeg + turn, -360, 360);
        yDeg = WrapAndClamp(yDeg - pointerY * ySpeed * 0.02f, static_cast<float>(yMinLimit),
                            static_cast<float>(yMaxLimit));
        // The drag's speed, smoothed over a few frames, is what a release hands to the spin.
        if (dt > 0)
            m_DragSpeed += (turn / dt - m_DragSpeed) * 0.5f;
        desiredRotation = Quaternion::Euler(yDeg, xDeg, 0);
        // Starts from the transform's present rotation, so the view trails the angles: with
        // zoomDampening at 5, each step closes a tenth of the gap, whatever dt is.
        rotation = Quaternion::Lerp(transform()->rotation(), desiredRotation, zoomDampening * 0.02f);
        transform()->SetRotation(rotation);
    }
    else if (!isrimSelect)
    {
        // The slow circling, and what is left of a flick on top of it, dying away.
        xDeg += (xSpeed * AutoSpeed + m_Spin) * dt;
        // Raising the carry to the power dt makes the decay independent of the frame rate: at 0.25
        // per second, half the spin is left after half a second.
        m_Spin *= std::pow(Mathf::Clamp01(m_SpinCarryPerSecond), dt);
        // The decay alone only approaches zero, so the last half degree a second is cut off.
        if (std::fabs(m_Spin) < 0.5f)
            m_Spin = 0;
        xDeg = WrapAndClamp(xDeg, -360, 360);
        yDeg = WrapAndClamp(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = Quaternion::Euler(yDeg, xDeg, 0);
        rotation = Quaternion::Lerp(transform()->rotation(), desiredRotation, zoomDampening * 0.02f * 2);
        transform()->SetRotation(rotation);
    }
    // The presets store their distance unchecked, so the limits are applied here before it is
    // used.
    desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
    currentDistance += (desiredDistance - currentDistance) * Mathf::Clamp01(zoomDampening * 0.02f);
    position = target->position() - (rotation * Vector3::Forward() * currentDistance + targetOffset);
    transform()->SetPosition(position);
}

void HandHeldCam::SetMainPos()
{
    isrimSelect = false;
    StartGlide(-45, 20, 4);
}

void HandHeldCam::SetBodyPaintPos() { StartGlide(240, 20, 3.4f); }

void HandHeldCam::SetRimPos()
{
    // Stops the idle circling in Step until SetMainPos clears it; a drag still turns the view.
    isrimSelect = true;
    StartGlide(35, 10, 3.4f);
}

void HandHeldCam::StartGlide(float yaw, float pitch, float distance)
{
    if (!gameObject()->activeInHierarchy())
    {
        // Not running: the preset is simply where it starts.
        xDeg = yaw;
        yDeg = pitch;
        desiredDistance = distance;
        return;
    }
    // Two glides at once would pull the same angles towards different goals.
    StopCoroutine("Glide");
    StartCoroutine("Glide", Glide(yaw, pitch, distance));
}

Routine HandHeldCam::Glide(float yaw, float pitch, float distance)
{
    // Steps worked out once; each frame one step nearer, landing exactly when closer than one.
    const float sx = std::fabs(yaw - xDeg) / kGlideFrames;
    // From a pitch of 0 to 20 the step is 1 degree, and the twentieth frame lands on the goal.
    const float sy = std::fabs(pitch - yDeg) / kGlideFrames;
    const float sd = std::fabs(distance - desiredDistance) / kGlideFrames;
    auto towards = [](float value, float goal, float step) {
        if (std::fabs(goal - value) <= step)
            return goal;
        return value + (goal > value ? step : -step);
    };
    for (int i = 0; i < kGlideFrames; ++i)
    {
        // The direction is worked out afresh each frame because Step's idle circling also changes
        // xDeg meanwhile.
        xDeg = towards(xDeg, yaw, sx);
        yDeg = towards(yDeg, pitch, sy);
        desiredDistance = towards(desiredDistance, distance, sd);
        co_await NextFrame{};
    }
}

void HandHeldCam::OnBeginDrag()
{
    isDragging = true;
    // Clearing both speeds keeps an earlier flick out of this drag and its release.
    m_Spin = 0;
    m_DragSpeed = 0;
    StartFade(0, 40);
}

void HandHeldCam::OnEndDrag()
{
    isDragging = false;
    // In degrees a second: if the drag had a single step of 2 degrees in 0.02 seconds, this is 50,
    // half of 100 after smoothing.
    m_Spin = m_DragSpeed;
    StartFade(1, 60);
}

void HandHeldCam::StartFade(float alpha, float fieldOfView)
{
    StopCoroutine("Fade");
    if (gameObject()->activeInHierarchy())
        StartCoroutine("Fade", Fade(alpha, fieldOfView, kFadeSeconds));
}

Routine HandHeldCam::Fade(float alpha, float fieldOfView, float duration)
{
    CanvasGroup* bar = m_BarCanvasGroup.Get();
    CanvasGroup* screen = m_SelectionScreeCanvasGroup.Get();
    Camera* cam = m_SelectionScreenCamera.Get();
    for (CanvasGroup* g : {bar, screen})
        if (g)
            g->SetInteractable(false);
    // Starting from the present values lets a fade that interrupts another carry on without a
    // jump.
    const float startAlpha = screen ? screen->alpha() : 1.0f;
    const float startFov = cam ? cam->fieldOfView : 60.0f;
    const bool fadingOut = alpha < startAlpha;
    float elapsed = 0;
    while (elapsed < duration)
    {
        float k = Mathf::Clamp01(elapsed / duration);
        float a = startAlpha + (alpha - startAlpha) * k;
        for (CanvasGroup* g : {bar, screen})
            if (g)
                g->SetAlpha(a);
        if (cam)
            cam->fieldOfView = startFov + (fieldOfView - startFov) * k;
        float barAlpha = bar ? bar->alpha() : a;
        if (fadingOut && (a <= 0.1f || barAlpha <= 0.1f))
        {
            for (CanvasGroup* g : {bar, screen})
                if (g)
                    g->SetAlpha(0);
            co_return;
        }
        // The controls respond before the fade ends: going from 0 to 1 in 0.5 seconds, from about
        // 0.45 seconds on.
        if (!fadingOut && (a >= 0.9f || barAlpha >= 0.9f))
            for (CanvasGroup* g : {bar, screen})
                if (g)
                    g->SetInteractable(true);
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    }
    // The last frame lands on the end values (the loop stops short of them).
    for (CanvasGroup* g : {bar, screen})
        if (g)
        {
            g->SetAlpha(alpha);
            g->SetInteractable(!fadingOut);
        }
    if (cam)
        cam->fieldOfView = fieldOfView;
}

void HandHeldCam::UpdateCameraForPlane(float zAxis)
{
    Transform* t = transform();
    if (t->childCount() == 0)
        return;
    // The shift goes on the child because Step rewrites this object's own position.
    Transform* child = t->GetChild(0);
    Vector3 p = child->localPosition();
    p.z = zAxis;
    child->SetLocalPosition(p);
}

void HandHeldCam::ResetSelectionCamera()
{
    // Both coroutines stop first, or a running fade could overwrite the restored values on its
    // next frame.
    StopCoroutine("Glide");
    StopCoroutine("Fade");
    for (CanvasGroup* g : {m_BarCanvasGroup.Get(), m_SelectionScreeCanvasGroup.Get()})
        if (g)
        {
            g->SetAlpha(1);
            g->SetInteractable(true);
        }
    if (Camera* cam = m_SelectionScreenCamera.Get())
        cam->fieldOfView = 60;
}

void SimpleUIDrag::Visit(FieldVisitor& v) { SKY_FIELD(v, cameraOrbit); }

void SimpleUIDrag::OnBeginDrag(const PointerEventData&)
{
    if (HandHeldCam* cam = cameraOrbit.Get())
        cam->OnBeginDrag();
}

// No movement is passed on from here; while a drag lasts, HandHeldCam reads it from the mouse axes
// itself.
void SimpleUIDrag::OnDrag(const PointerEventData&) { isPressing = true; }

void SimpleUIDrag::OnEndDrag(const PointerEventData&)
{
    isPressing = false;
    if (HandHeldCam* cam = cameraOrbit.Get())
        cam->OnEndDrag();
}
} // namespace sky
