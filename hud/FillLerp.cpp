/*
 * Moves an image's fill in a straight line from a start to a target amount, one step per Update
 * after a trigger, and goes idle once the target is set.
 */
#include "hud/FillLerp.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace sky
{
void FillLerp::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, image);
    SKY_FIELD(v, duration);
    SKY_FIELD(v, targetFillAmount);
}

void FillLerp::Awake()
{
    if (!image)
        image = GetComponent<Image>();
}

void FillLerp::TriggerFillLerp(float init, float final, float time)
{
    initialFillAmount = init;
    targetFillAmount = final;
    duration = time;
    currentLerpTime = 0;
    m_Running = true;
    if (Image* i = image.Get())
        i->SetFillAmount(init);
}

void FillLerp::Update()
{
    if (!m_Running)
        return;
    Image* i = image.Get();
    if (currentLerpTime < duration)
    {
        currentLerpTime += Time::unscaledDeltaTime();
        float k = duration > 0 ? Mathf::Clamp01(currentLerpTime / duration) : 1;
        // From 0.2 to 0.8, half the time gives 0.5.
        if (i)
            i->SetFillAmount(initialFillAmount + k * (targetFillAmount - initialFillAmount));
        return;
    }
    // Reached one Update after the time runs out, or on the first one when duration is zero.
    if (i)
        i->SetFillAmount(targetFillAmount);
    m_Running = false;
}
} // namespace sky
