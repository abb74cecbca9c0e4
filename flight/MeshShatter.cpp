/*
 * Copies each rendered mesh of the model into a free object at the same world pose, then adds a
 * sphere collider and a rigid body to throw it. One local random source serves all fragments in
 * turn, so their order decides which numbers each one gets. The world is told at creation when to
 * remove a piece, so the caller has nothing to clean up.
 */
#include "flight/MeshShatter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sky::MeshShatter
{
int Shatter(GameObject* model)
{
    if (!model)
        return 0;
    // Seeded per break-up, so a replayed crash breaks the same way.
    RandomSource random(static_cast<uint32_t>(model->GetInstanceID() * 2654435761u));
    Vector3 centre = model->transform()->position();
    int made = 0;
    for (MeshFilter* source : model->GetComponentsInChildren<MeshFilter>())
    {
        MeshRenderer* sourceRenderer = source->GetComponent<MeshRenderer>();
        // A mesh without a renderer is neither copied nor counted.
        if (!sourceRenderer)
            continue;
        Transform* st = source->transform();
        GameObject* piece = GameObject::Create(source->gameObject()->GetName() + " (fragment)");
        piece->SetLayer(model->layer());
        Transform* pt = piece->transform();
        pt->SetPositionAndRotation(st->position(), st->rotation());
        // The piece has no parent, so the source's whole world scale goes into its local scale.
        pt->SetLocalScale(st->lossyScale());
        piece->AddComponent<MeshFilter>()->SetMesh(source->GetMeshData());
        piece->AddComponent<MeshRenderer>(sourceRenderer->sharedMaterial());
        SphereCollider* c = piece->AddComponent<SphereCollider>();
        c->SetRadius(0.3f);
        Rigidbody* rb = piece->AddComponent<Rigidbody>();
        rb->SetMass(20);
        Vector3 out = (st->position() - centre).Normalized();
        // Three parts of length 1 at most, times at most 10, keep the speed to 30 or less.
        rb->SetVelocity((out + random.InsideUnitSphere() + Vector3::Up()) * random.Range(4.0f, 10.0f));
        rb->SetAngularVelocity(random.InsideUnitSphere() * 6.0f);
        World::Destroy(piece, kFragmentLifetime);
        ++made;
    }
    return made;
}
} // namespace sky::MeshShatter
