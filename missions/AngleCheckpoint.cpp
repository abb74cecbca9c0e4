/*
 * Compares two roll angles, both read back from pivots after being set, so that they have the same
 * form. Activation fixes the target on the outer pivot; each LateUpdate then copies the player's
 * roll to the inner pivot, tests it and updates the ring and texts.
 */
#include "missions/AngleCheckpoint.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"

namespace sky
{
void AngleCheckpoint::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_RotationAmount);
    SKY_FIELD(v, m_InnerPivot);
    SKY_FIELD(v, m_InnerRing);
    SKY_FIELD(v, m_OutterPivot);
    SKY_FIELD(v, m_Range);
    SKY_FIELD(v, m_InRangeMat);
    SKY_FIELD(v, m_OutRangeMat);
    SKY_FIELD(v, m_InRangeTxtObj);
    SKY_FIELD(v, m_OutRangeTxtObj);
}

void AngleCheckpoint::OnEnable()
{
    if (Transform* outer = m_OutterPivot.Get())
    {
        Vector3 e = outer->localEulerAngles();
        e.z = Random::Range(-m_RotationAmount, m_RotationAmount);
        outer->SetLocalEulerAngles(e);
        // Read back rather than kept from the draw: a drawn -40 is stored as 320.
        m_TargetRot = outer->localEulerAngles().z;
    }
    FindPlayer();
}

void AngleCheckpoint::FindPlayer()
{
    if (GameObject* p = GameObject::FindWithTag("Player"))
        SetTarget(p->transform());
}

void AngleCheckpoint::LateUpdate()
{
    Transform* target = m_Target.Get();
    if (!target || !target->gameObject()->activeInHierarchy())
    {
        // The new target is used from the next frame on; until then the last range result stays
        // shown.
        FindPlayer();
        return;
    }
    Transform* inner = m_InnerPivot.Get();
    if (!inner)
        return;
    Vector3 e = inner->localEulerAngles();
    // Negated, so a roll of 30 reads back as 330, which is in range of a target of 320 with
    // m_Range 15 (305 to 335).
    e.z = -target->eulerAngles().z;
    inner->SetLocalEulerAngles(e);
    m_InRange = InRange(inner->localEulerAngles().z);
    ShowRange();
}

void AngleCheckpoint::ShowRange()
{
    if (MeshRenderer* r = m_InnerRing.Get())
        if (!(r->sharedMaterial() == (m_InRange ? m_InRangeMat : m_OutRangeMat)))
            r->material() = m_InRange ? m_InRangeMat : m_OutRangeMat;
    if (GameObject* g = m_InRangeTxtObj.Get())
        g->SetActive(m_InRange);
    if (GameObject* g = m_OutRangeTxtObj.Get())
        g->SetActive(!m_InRange);
}
} // namespace sky
