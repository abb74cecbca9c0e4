#include "flight/ModelAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void ModelAnimator::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Duration);
    SKY_FIELD(v, m_MinRadius);
    SKY_FIELD(v, m_MaxRadius);
}

void ModelAnimator::Awake()
{
    m_RestPosition = transform()->localPosition();
    m_RestRotation = transform()->localRotation();
    m_HaveRest = true;
}

bool ModelAnimator::Play(const std::string& state)
{
    if (state != "LoopTheLoop")
        return false;
    // The circle the model flies at the speed it has: circumference = speed × duration.
    float speed = 0;
    if (AeroplaneController* ac = GetComponentInParent<AeroplaneController>())
        if (Rigidbody* rb = ac->GetRigidbody())
            speed = rb->velocity().Magnitude();
    m_Radius = std::clamp(speed * m_Duration / (2.0f * Mathf::PI), m_MinRadius, m_MaxRadius);
    m_Time = 0;
    m_Playing = true;
    Apply();
    return true;
}

void ModelAnimator::Rebind()
{
    m_Playing = false;
    m_Time = 0;
    if (m_HaveRest)
    {
        transform()->SetLocalPosition(m_RestPosition);
        transform()->SetLocalRotation(m_RestRotation);
    }
}

void ModelAnimator::UpdateBy(float dt)
{
    if (!m_Playing)
        return;
    m_Time = std::min(m_Time + dt, m_Duration);
    Apply();
}

void ModelAnimator::Update() { UpdateBy(Time::deltaTime()); }

void ModelAnimator::Apply()
{
    // Round the circle at an even rate: forward, up, over the top and down to the start, the
    // nose along the path (a pitch up about the right axis is a negative angle).
    float a = (m_Duration > 0 ? m_Time / m_Duration : 1.0f) * 2.0f * Mathf::PI;
    Vector3 offset{0, m_Radius * (1 - std::cos(a)), m_Radius * std::sin(a)};
    Quaternion pitch = Quaternion::AngleAxis(-a * Mathf::Rad2Deg, Vector3::Right());
    transform()->SetLocalPosition(m_RestPosition + m_RestRotation * offset);
    transform()->SetLocalRotation(m_RestRotation * pitch);
}
} // namespace sky
