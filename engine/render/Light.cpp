/*
 * Registers a light in the shared registry while it is enabled; the destructor removes it too.
 */
#include "engine/render/Light.h"

#include "engine/render/detail/RenderRegistry.h"

namespace sky
{
Light::~Light() { render::Registry<Light>::Get().Remove(this); }

void Light::Visit(FieldVisitor& v)
{
    // Saved as "lightType" since content's "type" names the component.
    SKY_FIELD_NAMED(v, "lightType", type);
    SKY_FIELD(v, color);
    SKY_FIELD(v, intensity);
    SKY_FIELD(v, range);
    SKY_FIELD(v, halo);
    SKY_FIELD(v, haloSize);
}

void Light::OnEnable() { render::Registry<Light>::Get().Add(this); }
void Light::OnDisable() { render::Registry<Light>::Get().Remove(this); }
} // namespace sky
