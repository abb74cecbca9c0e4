// Building Bullet shapes from collider descriptions, and bodies' compounds from their colliders.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
// One mesh's triangle tree, shared by its colliders. The tree points into the array and the array
// into the mesh's own vertices and indices. Members are destroyed in reverse order, so what is
// pointed to outlives what points to it; keep this order.
struct MeshShapeData
{
    std::shared_ptr<const MeshData> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

namespace
{
// Lower limit for half extents and radii, so that a zero size or scale still gives a shape with
// some volume.
constexpr float kMinExtent = 1e-4f;
constexpr int kMaxHullPoints = 64;

Vector3 Abs(const Vector3& v) { return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)}; }

bool MeshIsUsable(const MeshData& m, const std::string& owner)
{
    if (m.positions.empty() || m.indices.size() < 3)
    {
        Debug::LogWarning("MeshCollider on '" + owner + "': the mesh has no triangles");
        return false;
    }
    if (m.indices.size() % 3 != 0)
    {
        Debug::LogError("MeshCollider on '" + owner + "': the mesh's index count is not a multiple of 3");
        return false;
    }
    // Bullet reads the indices as they are, and one past the end would make it read beyond the
    // vertex array.
    for (uint32_t i : m.indices)
        if (i >= m.positions.size())
        {
            Debug::LogError("MeshCollider on '" + owner + "': the mesh has an index past its last vertex");
            return false;
        }
    return true;
}

std::unique_ptr<btCollisionShape> MakeHull(const MeshData& m, const Vector3& scale)
{
    auto hull = std::make_unique<btConvexHullShape>();
    // The scale is baked into the points. The false puts off the bounds update, which would
    // otherwise run for each point; one call after the loop does it.
    for (const Vector3& p : m.positions)
        hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    if (hull->getNumPoints() <= kMaxHullPoints)
        return hull;
    // Many-vertex hulls are slow in every contact test; keep the outline only.
    btShapeHull reduce(hull.get());
    reduce.buildHull(hull->getMargin());
    // The new hull copies the points, so the reducer and the full hull can go when this returns.
    auto small = std::make_unique<btConvexHullShape>(reinterpret_cast<const btScalar*>(reduce.getVertexPointer()),
                                                     reduce.numVertices(), sizeof(btVector3));
    small->setMargin(0.01f);
    return small;
}

float BoxVolume(const btCollisionShape* s)
{
    btVector3 lo, hi;
    s->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 d = hi - lo;
    return std::max(1e-9f, d.x() * d.y() * d.z());
}
} // namespace

void PhysicsWorld::BuildShape(ColliderImpl* c)
{
    // Cleared before anything can fail, so a collider that yields no shape is left without one and
    // is not tried again until it is marked dirty.
    c->shapeDirty = false;
    if (c->shape)
    {
        // Contacts find the collider through this pointer, so the old shape must stop naming it
        // before being handed to Bury.
        c->shape->setUserPointer(nullptr);
        Bury(std::move(c->shape));
    }
    c->meshShape.reset();
    c->desc = ShapeDesc{};
    c->localShape.setIdentity();
    c->concave = false;
    c->builtAsHull = false;
    if (!c->owner->Describe(c->desc))
        return;
    const ShapeDesc& d = c->desc;
    Transform* t = c->owner->transform();
    // Sizes use the scale without its sign. Meshes and centre offsets use the signed scale, where
    // a negative value mirrors them.
    Vector3 s = Abs(t->lossyScale());
    c->scale = t->lossyScale();
    const std::string& name = c->owner->gameObject()->GetName();
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind)
    {
    case ShapeDesc::Kind::None:
    case ShapeDesc::Kind::Wheel: return;
    case ShapeDesc::Kind::Box:
    {
        Vector3 half = Vector3::Max(Abs(Vector3::Scale(d.size, s)) * 0.5f, Vector3(kMinExtent, kMinExtent, kMinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin is at most a fifth of the thinnest half extent, so that thin boxes keep a
        // core: a half extent of 0.1 gives 0.02, one of 1 gives 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        c->volume = 8 * half.x * half.y * half.z;
        shape = std::move(box);
        break;
    }
    case ShapeDesc::Kind::Sphere:
    {
        // A sphere cannot be stretched, so the largest axis scale sets its radius.
        float r = std::max(kMinExtent, Mathf::Abs(d.radius) * std::max({s.x, s.y, s.z}));
        shape = std::make_unique<btSphereShape>(r);
        c->volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
        break;
    }
    case ShapeDesc::Kind::Capsule:
    {
        int axis = std::clamp(d.direction, 0, 2);
        float a = s[axis], o1 = s[(axis + 1) % 3], o2 = s[(axis + 2) % 3];
        float r = std::max(kMinExtent, Mathf::Abs(d.radius) * std::max(o1, o2));
        // Bullet wants the length between the cap centres, not the full height. Height 2 and
        // radius 0.5 give 1; a height below the diameter gives 0, which is a sphere.
        float cyl = std::max(0.0f, Mathf::Abs(d.height) * a - 2 * r);
        if (axis == 0)
            shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (axis == 1)
            shape = std::make_unique<btCapsuleShape>(r, cyl);
        else
            shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        c->volume = Mathf::PI * r * r * cyl + 4.0f / 3.0f * Mathf::PI * r * r * r;
        break;
    }
    case ShapeDesc::Kind::ConvexMesh:
    case ShapeDesc::Kind::TriangleMesh:
    {
        if (!d.mesh || !MeshIsUsable(*d.mesh, name))
            return;
        bool wantHull = d.kind == ShapeDesc::Kind::ConvexMesh;
        // Bullet does not simulate moving triangle meshes against each other, so a dynamic body
        // gets the hull. Triggers and kinematic bodies keep their triangles, which makes the
        // outcome depend on the body's state as well as the mesh. The warning appears once per
        // collider.
        if (!wantHull && c->body && !c->trigger && !c->body->kinematic())
        {
            if (!c->warned)
            {
                c->warned = true;
                Debug::LogWarning("MeshCollider on '" + name +
                                  "' is not convex but moves with a dynamic body; its convex hull is used");
            }
            wantHull = true;
            c->builtAsHull = true;
        }
        if (wantHull)
        {
            shape = MakeHull(*d.mesh, t->lossyScale());
            // An estimate, half of the bounding box. It serves as the collider's weight when
            // RebuildBody shares out the mass.
            c->volume = BoxVolume(shape.get()) * 0.5f;
            break;
        }
        // The triangle tree is built once per mesh and shared by every collider using it.
        std::erase_if(m_MeshCache, [](const auto& kv) { return kv.second.expired(); });
        // The cache holds weak references keyed by the mesh's address. Live data keeps its mesh
        // alive, and expired entries were just removed, so a new mesh at a reused address cannot
        // pick up an old tree.
        std::shared_ptr<MeshShapeData> data = m_MeshCache[d.mesh.get()].lock();
        if (!data)
        {
            data = std::make_shared<MeshShapeData>();
            data->mesh = d.mesh;
            const MeshData& m = *d.mesh;
            data->array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(m.TriangleCount()), reinterpret_cast<int*>(const_cast<uint32_t*>(m.indices.data())),
                static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(m.positions.size()),
                const_cast<btScalar*>(&m.positions[0].x), static_cast<int>(sizeof(Vector3)));
            data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
            m_MeshCache[d.mesh.get()] = data;
        }
        c->meshShape = data;
        // The scale lives in this wrapper and not in the tree, so colliders of different scales
        // can share one tree.
        shape = std::make_unique<btScaledBvhTriangleMeshShape>(data->bvh.get(), ToBt(t->lossyScale()));
        c->concave = true;
        break;
    }
    case ShapeDesc::Kind::HeightField:
    {
        if (!d.field)
            return;
        const HeightField& f = *d.field;
        auto hf = std::make_unique<btHeightfieldTerrainShape>(f.Resolution(), f.Resolution(), f.Heights().data(),
                                                              f.MinHeight(), f.MaxHeight(), 1, false);
        // Bullet spaces the samples one unit apart, so the cell sizes are applied as scale; the
        // heights need only the transform's.
        hf->setLocalScaling(btVector3(f.CellX() * s.x, s.y, f.CellZ() * s.z));
        hf->buildAccelerator();
        // Bullet centres the field on the middle of its height range.
        c->localShape.setOrigin(btVector3(0, 0.5f * (f.MinHeight() + f.MaxHeight()) * s.y, 0));
        // Concave shapes are left out of the mass in RebuildBody, and HitCollider looks for them
        // when a hit names a triangle.
        c->concave = true;
        shape = std::move(hf);
        break;
    }
    case ShapeDesc::Kind::Plane:
        shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
        c->concave = true;
        break;
    }
    // These shapes are built around their own origin, so the collider's centre becomes an offset.
    // Centre (1, 0, 0) at x scale -2 gives (-2, 0, 0).
    if (d.kind == ShapeDesc::Kind::Box || d.kind == ShapeDesc::Kind::Sphere || d.kind == ShapeDesc::Kind::Capsule)
        c->localShape.setOrigin(ToBt(Vector3::Scale(d.center, t->lossyScale())));
    shape->setUserPointer(c);
    c->shape = std::move(shape);
}

// Puts the children's shapes into a new compound around the centre of mass and gives it to the
// Bullet body. Every child must already have its shape, as these are used without a null check.
void PhysicsWorld::RebuildBody(BodyImpl* b)
{
    b->dirty = false;
    Transform* bt = b->owner->transform();
    Vector3 bodyPos = bt->position();
    Quaternion bodyRot = bt->rotation();
    Quaternion inv = Quaternion::Inverse(bodyRot);

    // Children in a fixed order, so a rebuilt body is the same body whatever happened before.
    std::sort(b->children.begin(), b->children.end(), [](const ColliderImpl* x, const ColliderImpl* y) {
        return x->owner->GetInstanceID() < y->owner->GetInstanceID();
    });
    // The union of the body's layer and its children's. Layers 3 and 5 give 8 + 32 = 40.
    uint32_t layers = 1u << (b->owner->gameObject()->layer() & 31);
    size_t n = b->children.size();
    std::vector<btTransform> local(n);
    for (size_t i = 0; i < n; ++i)
    {
        ColliderImpl* c = b->children[i];
        Transform* t = c->owner->transform();
        c->relPos = inv * (t->position() - bodyPos);
        c->relRot = inv * t->rotation();
        // Places the shape in the body's space: first its offset within the collider, then the
        // collider's pose relative to the body.
        local[i] = ToBt(c->relPos, c->relRot) * c->localShape;
        layers |= 1u << c->layer;
        c->seenCount = t->ChangeCount();
        c->seenValid = true;
    }

    // Mass spread by volume over the solid children (triangles and planes carry none).
    btTransform principal = btTransform::getIdentity();
    // Used when there are no solid children: a cube of side 1 and mass 1 has (1 + 1) / 12 = 1/6
    // about each axis.
    btVector3 inertia(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);
    {
        btCompoundShape solids(false, static_cast<int>(n));
        std::vector<btScalar> masses;
        float total = 0;
        for (size_t i = 0; i < n; ++i)
            if (!b->children[i]->concave)
                total += b->children[i]->volume;
        for (size_t i = 0; i < n; ++i)
            if (!b->children[i]->concave)
            {
                solids.addChildShape(local[i], b->children[i]->shape.get());
                // Shares add up to 1, so the inertia is that of a body of mass 1 and can be scaled
                // by the real mass later. Volumes 3 and 1 give 0.75 and 0.25.
                masses.push_back(total > 0 ? b->children[i]->volume / total : 1.0f);
            }
        if (solids.getNumChildShapes() > 0)
        {
            solids.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            // Flat or tiny shapes could give a moment near zero, whose inverse would be enormous.
            inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
        }
        while (solids.getNumChildShapes() > 0)
            solids.removeChildShapeByIndex(solids.getNumChildShapes() - 1);
    }
    // Only the origin is replaced; the axes and the inertia remain those found from the colliders.
    if (b->comOverride)
        principal.setOrigin(ToBt(b->comLocal));
    b->principal = principal;
    b->unitInertia = inertia;

    // Bullet turns a body about its origin, so the children are shifted to put the centre of mass
    // there. With the centre at (0, 1, 0), a child at (0, 3, 0) goes to (0, 2, 0).
    btTransform toCom = principal.inverse();
    auto fresh = std::make_unique<btCompoundShape>(n > 8, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
        fresh->addChildShape(toCom * local[i], b->children[i]->shape.get());
    btRigidBody* rb = b->rb.get();
    // The body must be given the new compound before the next line frees the old one, or it would
    // be left pointing at freed memory.
    rb->setCollisionShape(fresh.get());
    b->compound = std::move(fresh);
    ApplyMassProps(b);
    ApplyGravityFlag(b);

    btTransform com = ToBt(bodyPos, bodyRot) * principal;
    rb->setWorldTransform(com);
    rb->setInterpolationWorldTransform(com);
    b->seenCount = bt->ChangeCount();
    b->seenValid = true;

    // Fast small bodies sweep their motion, so a crash at speed is not missed between steps.
    if (n > 0)
    {
        btVector3 lo, hi;
        b->compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        // The thinnest half extent decides. A 4 x 1 x 2 box gives r = 0.5, so Bullet sweeps a
        // sphere of radius 0.4 whenever a step moves the body more than 0.5.
        float r = std::max(kMinExtent, std::min({half.x(), half.y(), half.z()}));
        rb->setCcdMotionThreshold(r);
        rb->setCcdSweptSphereRadius(0.8f * r);
    }
    else
    {
        // A threshold of zero turns sweeping off; there is nothing to sweep.
        rb->setCcdMotionThreshold(0);
        rb->setCcdSweptSphereRadius(0);
    }

    b->info.layerBits = layers;
    b->info.meets = Settings().Meets(layers);
    b->info.gameObject = b->owner->gameObject();
    // Only a body in the world has a handle. Its cached pairs hold contact data made for the old
    // compound, so they are cleaned before the bounds are updated.
    if (rb->getBroadphaseHandle())
    {
        m_World->getPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), m_Dispatcher.get());
        UpdateAabb(rb);
    }
    // A sleeping body would not react to its new shape or mass.
    if (!b->kinematic())
        rb->activate(true);
}
} // namespace sky
