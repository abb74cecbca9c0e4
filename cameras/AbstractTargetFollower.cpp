/*
 * Three entry points, the physics step, the late frame step and the manual call, lead to Step, and
 * m_UpdateType lets just one of them through. Step renews a lost target and then runs the
 * subclass's FollowTarget.
 */
#include "cameras/AbstractTargetFollower.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace sky
{
void AbstractTargetFollower::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Target);
    SKY_FIELD(v, m_AutoTargetPlayer);
    SKY_FIELD(v, m_UpdateType);
}

void AbstractTargetFollower::Start()
{
    if (m_AutoTargetPlayer)
        FindAndTargetPlayer();
    if (Transform* t = m_Target.Get())
        targetRigidbody = t->GetComponent<Rigidbody>();
}

void AbstractTargetFollower::FindAndTargetPlayer()
{
    if (GameObject* player = GameObject::FindWithTag("Player"))
        SetTarget(player->transform());
}

void AbstractTargetFollower::SetTarget(Transform* newTransform)
{
    // Runs before m_Target changes, so an override of SetTransforms can still read the old target
    // through Target().
    SetTransforms(newTransform ? newTransform->gameObject() : nullptr);
    m_Target = newTransform;
}

void AbstractTargetFollower::Step(float deltaTime)
{
    Transform* t = m_Target.Get();
    // An inactive target counts as lost. If no player is found the old value stays, so
    // FollowTarget must cope with null.
    if (m_AutoTargetPlayer && (!t || !t->gameObject()->activeInHierarchy()))
        FindAndTargetPlayer();
    FollowTarget(deltaTime);
}

void AbstractTargetFollower::FixedUpdate()
{
    if (m_UpdateType == UpdateType::FixedUpdate)
        Step(Time::deltaTime());
}

void AbstractTargetFollower::LateUpdate()
{
    if (m_UpdateType == UpdateType::LateUpdate)
        Step(Time::deltaTime());
}

void AbstractTargetFollower::ManualUpdate()
{
    if (m_UpdateType == UpdateType::ManualUpdate)
        Step(Time::deltaTime());
}
} // namespace sky
