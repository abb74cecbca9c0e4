/*
 * Keeps a mesh renderer registered for drawing from enable to disable, with a last removal in the
 * destructor, and counts its enables for the batching.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/detail/RenderRegistry.h"

namespace sky
{
MeshRenderer::~MeshRenderer() { render::Registry<MeshRenderer>::Get().Remove(this); }

void MeshRenderer::SetStatic(bool s)
{
    // Setting the same value must not move the version, or batches would be rebuilt for nothing.
    if (s == m_Static)
        return;
    m_Static = s;
    ++m_MaterialVersion; // any batch holding it must be rebuilt
}

void MeshRenderer::Visit(FieldVisitor& v)
{
    Renderer::Visit(v);
    SKY_FIELD_NAMED(v, "static", m_Static);
}

void MeshRenderer::OnEnable()
{
    ++enableChanges;
    render::Registry<MeshRenderer>::Get().Add(this);
}

void MeshRenderer::OnDisable() { render::Registry<MeshRenderer>::Get().Remove(this); }

MeshFilter* MeshRenderer::meshFilter() const { return GetComponent<MeshFilter>(); }
} // namespace sky
