#include "engine/render/Renderer.h"

#include "engine/core/Time.h"

namespace sky
{
bool Renderer::isVisible() const
{
    // The frame count has already moved on by the time game code asks during the next frame.
    uint64_t now = Time::frameCount();
    return m_VisibleFrame != 0 && m_VisibleFrame + 1 >= now && isActiveAndEnabled();
}

void Renderer::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "material", m_Material);
    SKY_FIELD_NAMED(v, "materials", m_Materials);
    if (v.Writes())
        ++m_MaterialVersion;
}
} // namespace sky
