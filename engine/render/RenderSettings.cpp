/*
 * Keeps one process-wide set of scene drawing values and works out what follows from it: the sun
 * and the fog colour in effect. An enabled component copies its values over the shared set, and
 * the static accessors then work on that set alone.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/detail/RenderRegistry.h"

namespace sky
{
Material RenderSettingsValues::DefaultSky()
{
    Material m;
    m.shader = ShaderKind::sky;
    return m; // the sky colours' defaults are a clear day
}

void RenderSettingsValues::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, ambientLight);
    SKY_FIELD(v, fog);
    SKY_FIELD(v, fogMode);
    SKY_FIELD(v, fogFromSky);
    SKY_FIELD(v, fogColor);
    SKY_FIELD(v, fogStartDistance);
    SKY_FIELD(v, fogEndDistance);
    SKY_FIELD(v, fogDensity);
    SKY_FIELD(v, skybox);
    SKY_FIELD(v, sun);
}

void RenderSettings::Visit(FieldVisitor& v) { values.Visit(v); }

// Replaces the whole set, so earlier changes through the static setters are lost and the last
// component enabled wins.
void RenderSettings::OnEnable() { Current() = values; }

RenderSettingsValues& RenderSettings::Current()
{
    static RenderSettingsValues s;
    return s;
}

void RenderSettings::Reset() { Current() = RenderSettingsValues{}; }

Light* RenderSettings::sun()
{
    if (Light* l = Current().sun.Get(); l && l->isActiveAndEnabled())
        return l;
    Light* best = nullptr;
    // The strict comparison keeps the first of equally bright lights: directional intensities 1,
    // 2, 2 give the second light.
    for (Light* l : render::Registry<Light>::Get().Items())
        if (l->type == LightType::directional && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

Color RenderSettings::EffectiveFogColor()
{
    const RenderSettingsValues& s = Current();
    if (s.fogFromSky && s.skybox.shader == ShaderKind::sky)
        return s.skybox.skyHorizon;
    return s.fogColor;
}
} // namespace sky
