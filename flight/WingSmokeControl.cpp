/*
 * Steps a smoke effect through a list of colours on a repeating timer. OnEnable applies a colour
 * and starts the timer, OnDisable stops it, and colorIndex holds the next entry to use, so
 * switching the smoke off and on carries on through the list.
 */
#include "flight/WingSmokeControl.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace sky
{
void WingSmokeControl::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, wingSmokePSs);
    SKY_FIELD(v, wingSmokeTrails);
    SKY_FIELD(v, StartColors);
}

void WingSmokeControl::OnEnable()
{
    ChangeColor();
    SKY_INVOKE_REPEATING(ChangeColor, 3.0f, 3.0f);
}

void WingSmokeControl::OnDisable() { CancelInvoke("ChangeColor"); }

void WingSmokeControl::ChangeColor()
{
    if (StartColors.empty())
        return;
    // The list can be changed from outside, so an index it no longer covers starts again at 0.
    if (colorIndex < 0 || colorIndex >= static_cast<int>(StartColors.size()))
        colorIndex = 0;
    const Color& c = StartColors[static_cast<size_t>(colorIndex)];
    for (const Ref<ParticleSystem>& r : wingSmokePSs)
        if (ParticleSystem* ps = r.Get())
            ps->startColor = c;
    for (const Ref<TrailRenderer>& r : wingSmokeTrails)
        if (TrailRenderer* t = r.Get())
        {
            // The ribbon fades from 0.85 to nothing along its length, whatever alpha the entry
            // has.
            t->startColor = Color{c.r, c.g, c.b, 0.85f};
            t->endColor = Color{c.r, c.g, c.b, 0};
        }
    // With three colours the index runs 0, 1, 2 and back to 0.
    colorIndex = (colorIndex + 1) % static_cast<int>(StartColors.size());
}
} // namespace sky
