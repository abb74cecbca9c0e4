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
void Renderer::OnCopied(Component& copy) const
{
    auto& c = static_cast<Renderer&>(copy);
    c.m_Material.mainTexture = m_Material.mainTexture;
    for (size_t i = 0; i < m_Materials.size() && i < c.m_Materials.size(); ++i)
        c.m_Materials[i].mainTexture = m_Materials[i].mainTexture;
    ++c.m_MaterialVersion;
}
} // namespace sky
