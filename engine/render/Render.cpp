/*
 * Registers the renderer's component types with ComponentTypes, one call per type; a new type that
 * content files should name needs its own line.
 */
#include "engine/render/Render.h"

#include "engine/core/ComponentTypes.h"

namespace sky
{
void RegisterRenderTypes()
{
    ComponentTypes::Register<Camera>();
    ComponentTypes::Register<Light>();
    ComponentTypes::Register<MeshFilter>();
    ComponentTypes::Register<MeshRenderer>();
    ComponentTypes::Register<RenderSettings>();
    ComponentTypes::Register<ParticleSystem>();
    ComponentTypes::Register<TrailRenderer>();
}
} // namespace sky
