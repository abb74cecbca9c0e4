#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material.
// Static renderers (content "static": true) are merged with the other static renderers of
// the same material when first drawn, so a town of boxes costs a few draw calls; a static
// renderer that later moves, changes material or keeps switching on and off drops out of
// the merge and is drawn on its own. The renderer is drawn while active and enabled.
//
//   {"type": "MeshRenderer", "material": {"color": "#d04040"}, "static": true}

#include "engine/render/Renderer.h"

namespace sky
{
class MeshFilter;

class MeshRenderer final : public Renderer
{
public:
    SKY_COMPONENT(MeshRenderer)
    MeshRenderer() = default;
    explicit MeshRenderer(const Material& m) { m_Material = m; }
    ~MeshRenderer() override;

    bool isStatic() const { return m_Static; }
    void SetStatic(bool s);

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The mesh filter on the same object (cached), or null.
    MeshFilter* meshFilter() const;

    // Renderer internals: batching bookkeeping.
    int enableChanges = 0;
    bool batchExcluded = false;

private:
    template <class> friend class render::Registry;
    int m_RegIndex = -1;
    bool m_Static = false;
};
} // namespace sky
