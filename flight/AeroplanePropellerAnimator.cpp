/*
 * Each frame reads one throttle value and uses it twice: to spin the blades and to pick a blur
 * stage. Awake must have gathered the renderers first, since Update only toggles what it
 * collected. The last applied stage is remembered, so an unchanged stage ends the frame early.
 */
#include "flight/AeroplanePropellerAnimator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "flight/AeroplaneController.h"
#include "flight/AiAeroplaneController.h"

namespace sky
{
void AeroplanePropellerAnimator::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_PropellorModel);
    SKY_FIELD(v, m_PropellorBlur);
    SKY_FIELD(v, m_PropellorBlurTextures);
    SKY_FIELD(v, m_ThrottleBlurStart);
    SKY_FIELD(v, m_ThrottleBlurEnd);
    SKY_FIELD(v, m_MaxRpm);
}

void AeroplanePropellerAnimator::Awake()
{
    m_Plane = GetComponent<AeroplaneController>();
    m_AiPlane = GetComponent<AiAeroplaneController>();
    Transform* blades = m_PropellorModel.Get();
    Transform* blur = m_PropellorBlur.Get();
    if (blur)
    {
        m_PropellorBlurRenderer = blur->GetComponent<Renderer>();
        if (blades && blur->parent() != blades)
            blur->SetParent(blades, true);
    }
    // The disc now sits under the blades, so the search below would find it too; it is skipped, or
    // Update would switch it off together with the blades.
    m_PropellorModelRenderer.clear();
    if (blades)
        for (Renderer* r : blades->GetComponentsInChildren<Renderer>(true))
            if (r != m_PropellorBlurRenderer.Get())
                m_PropellorModelRenderer.emplace_back(r);
}

int AeroplanePropellerAnimator::BlurStageFor(float t) const
{
    int stages = static_cast<int>(m_PropellorBlurTextures.size());
    // With neither controller there is no throttle to follow, so the last stage is used.
    if (!m_Plane && !m_AiPlane)
        return std::max(0, stages - 1);
    if (t <= m_ThrottleBlurStart)
        return 0;
    float span = m_ThrottleBlurEnd - m_ThrottleBlurStart;
    // Equal start and end would divide by zero; the fraction then stays 0 and the blades remain
    // drawn.
    float fraction = span == 0 ? 0.0f : Mathf::Clamp01((t - m_ThrottleBlurStart) / span);
    // With five textures and limits 0.25 and 0.5, throttle 0.4 gives 0.6 * 4 = 2.4, so stage 2.
    // The last stage needs the full end throttle. An empty list gives 0.
    return std::max(0, static_cast<int>(std::floor(fraction * static_cast<float>(stages - 1))));
}

void AeroplanePropellerAnimator::Update()
{
    float t = 1;
    // The computer's controller wins if both are present.
    if (AiAeroplaneController* ai = m_AiPlane.Get())
        t = ai->Throttle;
    else if (AeroplaneController* ac = m_Plane.Get())
        t = ac->Throttle;
    if (Transform* blades = m_PropellorModel.Get())
        blades->Rotate(Vector3(0, 0, m_MaxRpm * t * Time::deltaTime() * k_RpmToDps), Space::Self);

    int stage = BlurStageFor(t);
    // The state starts at -1, which no stage equals, so the first frame sets every renderer.
    if (stage == m_PropellorBlurState)
        return;
    m_PropellorBlurState = stage;
    bool blurred = stage > 0;
    for (const Ref<Renderer>& r : m_PropellorModelRenderer)
        if (Renderer* renderer = r.Get())
            renderer->SetEnabled(!blurred);
    if (Renderer* disc = m_PropellorBlurRenderer.Get())
    {
        disc->SetEnabled(blurred);
        if (blurred && stage < static_cast<int>(m_PropellorBlurTextures.size()))
            disc->material().texture = m_PropellorBlurTextures[static_cast<size_t>(stage)];
    }
}
} // namespace sky
