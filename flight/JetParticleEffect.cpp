/*
 * Start records the particle system's own lifetime, size and colour, and Update works out each
 * frame's values from those records, not from the current ones, so the scaling does not compound.
 * Update does nothing unless both the aircraft and the particle system were found.
 */
#include "flight/JetParticleEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void JetParticleEffect::Visit(FieldVisitor& v) { SKY_FIELD(v, minColour); }

void JetParticleEffect::Start()
{
    // The search begins at this object and stops at the nearest AeroplaneController.
    for (Transform* t = transform(); t; t = t->parent())
        if (AeroplaneController* ac = t->GetComponent<AeroplaneController>())
        {
            m_Jet = ac;
            break;
        }
    if (!m_Jet)
        Debug::LogError(" AeroplaneContoller not found in object hierarchy");
    m_System = GetComponent<ParticleSystem>();
    if (ParticleSystem* ps = m_System.Get())
    {
        m_OriginalLifetime = ps->startLifetime;
        m_OriginalStartSize = ps->startSize;
        m_OriginalStartColor = ps->startColor;
    }
}

void JetParticleEffect::Update()
{
    AeroplaneController* jet = m_Jet.Get();
    ParticleSystem* ps = m_System.Get();
    if (!jet || !ps)
        return;
    float t = Mathf::Clamp01(jet->Throttle);
    ps->startLifetime = m_OriginalLifetime * t;
    // Size runs from 30% of the original to all of it: an original of 2 at half throttle gives 0.6
    // + 1.4 x 0.5 = 1.3. Lifetime has no such floor and reaches 0 at idle.
    ps->startSize = m_OriginalStartSize * 0.3f + (m_OriginalStartSize - m_OriginalStartSize * 0.3f) * t;
    ps->startColor = Color(minColour.r + (m_OriginalStartColor.r - minColour.r) * t,
                           minColour.g + (m_OriginalStartColor.g - minColour.g) * t,
                           minColour.b + (m_OriginalStartColor.b - minColour.b) * t,
                           minColour.a + (m_OriginalStartColor.a - minColour.a) * t);
}
} // namespace sky
