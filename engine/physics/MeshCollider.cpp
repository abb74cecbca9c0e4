/*
 * Chooses the mesh a collider is built from and whether it is used as a hull or as triangles. The
 * setters and field writes mark the shape dirty because Describe reads what they change.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
void MeshCollider::Visit(FieldVisitor& v)
{
    Collider::Visit(v);
    SKY_FIELD_NAMED(v, "convex", m_Convex);
    if (v.Writes())
        MarkShapeDirty();
}

void MeshCollider::OnCopied(Component& copy) const
{
    // The mesh is not among the visited fields, so a copy receives it here and shares the same
    // data.
    if (auto* other = dynamic_cast<MeshCollider*>(&copy))
        other->m_Mesh = m_Mesh;
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    MarkShapeDirty();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const MeshData> mesh)
{
    m_Mesh = std::move(mesh);
    MarkShapeDirty();
}

bool MeshCollider::Describe(ShapeDesc& out) const
{
    std::shared_ptr<const MeshData> mesh = m_Mesh;
    if (!mesh)
        for (Component* c : gameObject()->Components())
            if (auto* provider = dynamic_cast<const MeshProvider*>(c))
            {
                // The first provider decides: if it returns null, later ones are not asked.
                mesh = provider->GetMeshData();
                break;
            }
    if (!mesh)
    {
        Debug::LogWarning("MeshCollider on '" + gameObject()->GetName() + "' has no mesh to use");
        return false;
    }
    out.kind = m_Convex ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::TriangleMesh;
    out.mesh = std::move(mesh);
    return true;
}
} // namespace sky
