#pragma once
// Renderer: the base of components that draw something with a material (MeshRenderer,
// TrailRenderer). Disabling the component hides what it draws; the material is the
// renderer's own copy, so changing it changes only this renderer. `materials` lists
// further materials drawn over the same geometry after the first (a glow shell, a decal).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace sky
{
namespace render
{
template <class T> class Registry;
}

class Renderer : public Component
{
public:
    // For changing the material in place; marks it changed.
    Material& material()
    {
        ++m_MaterialVersion;
        return m_Material;
    }
    const Material& sharedMaterial() const { return m_Material; }
    void SetMaterial(const Material& m)
    {
        m_Material = m;
        ++m_MaterialVersion;
    }
    std::vector<Material>& materials()
    {
        ++m_MaterialVersion;
        return m_Materials;
    }
    const std::vector<Material>& sharedMaterials() const { return m_Materials; }
    // Moves whenever a material may have changed.
    uint32_t MaterialVersion() const { return m_MaterialVersion; }
    // Drawn by at least one camera in the last finished frame.
    bool isVisible() const;

    void Visit(FieldVisitor& v) override;
    // Textures set in code are not fields; copies keep them.
    void OnCopied(Component& copy) const override;

    // Renderer internals.
    void MarkVisible(uint64_t frame) { m_VisibleFrame = frame; }

protected:
    Renderer() = default;
    Material m_Material;
    std::vector<Material> m_Materials;
    uint32_t m_MaterialVersion = 1;
    uint64_t m_VisibleFrame = 0;
};
} // namespace sky
