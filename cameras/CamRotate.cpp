/*
 * Each LateUpdate passes the frame time and the first held pointer to Step, which does all the
 * turning and can be driven with any other input too. Start stores the two rotations that
 * OnDisable writes back. Between steps, prevPos and m_WasHeld carry the pointer's state.
 */
#include "cameras/CamRotate.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace sky
{
void CamRotate::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, DoNotRotate);
    SKY_FIELD(v, TakeInput);
    SKY_FIELD(v, AutoRotate);
    SKY_FIELD(v, camObj);
    SKY_FIELD(v, target);
    SKY_FIELD(v, autoRotateSpeed);
}

void CamRotate::Start()
{
    if (Transform* c = camObj.Get())
        initialRotation = c->rotation();
    if (Transform* t = target.Get())
        initialtargetRotation = t->rotation();
    m_Started = true;
}

void CamRotate::OnDisable()
{
    // Without this, a disable before Start would write back rotations that were never captured.
    if (!m_Started)
        return;
    if (Transform* c = camObj.Get())
        c->SetRotation(initialRotation);
    if (Transform* t = target.Get())
        t->SetRotation(initialtargetRotation);
    m_WasHeld = false;
}

void CamRotate::LateUpdate()
{
    const std::vector<Input::HeldPointer>& held = Input::HeldPointers();
    Step(Time::deltaTime(), !held.empty(), held.empty() ? Vector2() : held.front().position);
}

void CamRotate::Step(float dt, bool held, Vector2 pointer)
{
    if (DoNotRotate)
        return;
    Transform* t = target.Get();
    if (Transform* c = camObj.Get(); c && t)
        c->SetRotation(Quaternion::Slerp(c->rotation(), t->rotation(), 2 * dt));
    if (!t)
        return;
    if (TakeInput && held)
    {
        // The first held step only records the position, so a new touch causes no jump; after
        // that, 50 pixels turn the target 10 degrees.
        if (m_WasHeld)
            t->Rotate(Vector3::Up() * ((pointer.x - prevPos.x) / 5.0f));
        prevPos = pointer;
        m_WasHeld = true;
        return;
    }
    m_WasHeld = false;
    if (AutoRotate)
        t->Rotate(Vector3::Up() * (autoRotateSpeed * dt));
}
} // namespace sky
