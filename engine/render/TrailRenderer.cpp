/*
 * Records where a moving object has been, as points ordered oldest first, for the renderer to draw
 * as a ribbon. The component is in the render registry while enabled, and LateUpdate drops expired
 * points before it adds a new one.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/RenderRegistry.h"

namespace sky
{
TrailRenderer::TrailRenderer() { m_Material = Material::Transparent(Color::White()); }

// Does nothing if OnDisable has already taken it out.
TrailRenderer::~TrailRenderer() { render::Registry<TrailRenderer>::Get().Remove(this); }

void TrailRenderer::Visit(FieldVisitor& v)
{
    Renderer::Visit(v);
    SKY_FIELD(v, time);
    SKY_FIELD(v, startWidth);
    SKY_FIELD(v, endWidth);
    SKY_FIELD(v, startColor);
    SKY_FIELD(v, endColor);
    SKY_FIELD(v, minVertexDistance);
    SKY_FIELD(v, emitting);
    SKY_FIELD(v, cameraFadeDistance);
}

void TrailRenderer::OnEnable() { render::Registry<TrailRenderer>::Get().Add(this); }
void TrailRenderer::OnDisable() { render::Registry<TrailRenderer>::Get().Remove(this); }

void TrailRenderer::LateUpdate()
{
    float now = Time::time();
    size_t dead = 0;
    // Birth times never decrease along the list, so the count can stop at the first point young
    // enough.
    while (dead < m_Points.size() && now - m_Points[dead].born > time)
        ++dead;
    m_Points.erase(m_Points.begin(), m_Points.begin() + static_cast<std::ptrdiff_t>(dead));
    // Comes after the expiry, so a trail that stops emitting still shrinks away.
    if (!emitting)
        return;
    Vector3 p = transform()->position();
    if (m_Points.empty() || Vector3::Distance(m_Points.back().position, p) >= minVertexDistance)
        m_Points.push_back({p, now});
}
} // namespace sky
