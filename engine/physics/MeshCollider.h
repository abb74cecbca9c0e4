#pragma once
// A collider made from a triangle mesh: the mesh set in code (SetSharedMesh) or, when none is
// set, the mesh of the object's MeshProvider component (the renderer's mesh filter), taken
// when the collider joins the world. With `convex` the collider is the mesh's convex hull,
// which moving bodies need: a non-convex mesh on a dynamic body is used as its hull (with a
// warning), on a kinematic body or static geometry as the triangles themselves. The mesh is
// shared, never copied; building the collision data happens once per mesh. See Collider.h.

#include <memory>

#include "engine/math/MeshData.h"
#include "engine/physics/Collider.h"

namespace sky
{
class MeshCollider final : public Collider
{
public:
    SKY_COMPONENT(MeshCollider)
    void Visit(FieldVisitor& v) override;
    void OnCopied(Component& copy) const override;

    bool convex() const { return m_Convex; }
    void SetConvex(bool convex);
    const std::shared_ptr<const MeshData>& sharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<const MeshData> mesh);

protected:
    bool Describe(ShapeDesc& out) const override;

private:
    std::shared_ptr<const MeshData> m_Mesh;
    bool m_Convex = false;
};
} // namespace sky
