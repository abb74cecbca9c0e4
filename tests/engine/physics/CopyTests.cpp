// Physics components declare their fields once; copies (and content files) go through them.

#include "PhysicsTestSupport.h"
#include "engine/content/Content.h"
#include "engine/core/ComponentTypes.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/ParticleHitEmitter.h"
#include "engine/physics/WheelCollider.h"

namespace sky::test
{
namespace
{
// Every setting on a gets a chosen value, Instantiate makes b, and b is read back through its
// getters. Then both are pushed alike and stepped, which catches state that was copied but never
// reached the simulation.
TEST_F(PhysicsTest, ACopyCarriesEveryPhysicsSettingAndSimulatesLikeTheOriginal)
{
    RegisterPhysicsTypes(); // copies are made through the type registry
    GameObject* a = GameObject::Create("Plane");
    a->transform()->SetPosition({0, 20, 0});
    auto* rb = a->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    rb->SetDrag(0.3f);
    rb->SetAngularDrag(0.7f);
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    rb->SetMaxAngularVelocity(3);
    auto* box = a->AddComponent<BoxCollider>();
    box->SetCenter({0, 0.5f, 0});
    box->SetSize({2, 1, 6});
    box->SetFriction(0.2f);
    box->SetBounciness(0.4f);
    auto* cap = a->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.3f);
    cap->SetHeight(4);
    cap->SetDirection(2);
    cap->SetIsTrigger(true);
    auto* mesh = a->AddComponent<MeshCollider>();
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}};
    quad->indices = {0, 1, 2};
    mesh->SetSharedMesh(quad);
    mesh->SetConvex(true);
    auto* wheel = a->AddComponent<WheelCollider>();
    wheel->SetRadius(0.4f);
    wheel->SetSuspensionDistance(0.25f);
    wheel->SetSpring(42000);
    wheel->SetDamper(3100);
    wheel->SetTargetPosition(0.3f);
    wheel->SetSidewaysFriction(2.5f);
    wheel->SetRollingResistance(0.01f);
    auto* spray = a->AddComponent<ParticleHitEmitter>();
    spray->rate = 12;
    // A nozzle in the particle tests hits triggers without setting this, so false differs from the
    // default and a copy that skipped the field would show.
    spray->hitTriggers = false;

    // The copy starts 50 m to the side at the same height, so the two never touch while they fly
    // in parallel.
    GameObject* b = Instantiate(a, Vector3(50, 20, 0), Quaternion::Identity());
    ASSERT_TRUE(b);
    auto* rb2 = b->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb2);
    // The lookups below use their pointers without a null check, so a missing component has to end
    // the test here, with its type name in the message.
    for (const char* type : {"BoxCollider", "CapsuleCollider", "MeshCollider", "WheelCollider", "ParticleHitEmitter"})
    {
        bool found = false;
        for (Component* c : b->Components())
            found |= std::string(c->TypeName()) == type;
        ASSERT_TRUE(found) << type;
    }
    EXPECT_FLOAT_EQ(rb2->mass(), 1200);
    EXPECT_FLOAT_EQ(rb2->drag(), 0.3f);
    EXPECT_FLOAT_EQ(rb2->angularDrag(), 0.7f);
    EXPECT_FALSE(rb2->useGravity());
    EXPECT_EQ(rb2->constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    EXPECT_FLOAT_EQ(rb2->maxAngularVelocity(), 3);
    auto* box2 = b->GetComponent<BoxCollider>();
    EXPECT_EQ(box2->center(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(box2->size(), Vector3(2, 1, 6));
    EXPECT_FLOAT_EQ(box2->friction(), 0.2f);
    EXPECT_FLOAT_EQ(box2->bounciness(), 0.4f);
    auto* cap2 = b->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(cap2->isTrigger());
    EXPECT_EQ(cap2->direction(), 2);
    EXPECT_FLOAT_EQ(cap2->height(), 4);
    auto* mesh2 = b->GetComponent<MeshCollider>();
    EXPECT_TRUE(mesh2->convex());
    // This compares shared pointers, not contents: the copy must refer to the same MeshData
    // object, so a duplicate with equal vertices would fail.
    EXPECT_EQ(mesh2->sharedMesh(), quad);
    auto* wheel2 = b->GetComponent<WheelCollider>();
    EXPECT_FLOAT_EQ(wheel2->radius(), 0.4f);
    EXPECT_FLOAT_EQ(wheel2->suspensionDistance(), 0.25f);
    EXPECT_FLOAT_EQ(wheel2->spring(), 42000);
    EXPECT_FLOAT_EQ(wheel2->damper(), 3100);
    EXPECT_FLOAT_EQ(wheel2->targetPosition(), 0.3f);
    EXPECT_FLOAT_EQ(wheel2->sidewaysFriction(), 2.5f);
    EXPECT_FLOAT_EQ(wheel2->rollingResistance(), 0.01f);
    EXPECT_FLOAT_EQ(b->GetComponent<ParticleHitEmitter>()->rate, 12);
    EXPECT_FALSE(b->GetComponent<ParticleHitEmitter>()->hitTriggers);

    // Both fly the same way.
    rb->AddForce({10, 0, 1200}, ForceMode::Impulse);
    // The 1200 along z on a mass of 1200 gives about 1 m/s before drag. The 10 along x must have
    // no effect, because FreezePositionX was copied, and that is why the x velocity is expected to
    // be 0.
    rb2->AddForce({10, 0, 1200}, ForceMode::Impulse);
    Steps(20);
    // The original is the reference here, so the test needs no formula for how drag slows the
    // body.
    EXPECT_NEAR(rb2->velocity().z, rb->velocity().z, 1e-5f);
    EXPECT_FLOAT_EQ(rb2->velocity().x, 0);
    EXPECT_NEAR(b->transform()->position().z, a->transform()->position().z, 1e-4f);
    RaycastHit hit;
    // The ray is aimed at b's current z because it has flown forward. Gravity is off, so b is
    // still below the start at y = 40. The hit must name rb2, which shows that the copied
    // colliders belong to the copy's body and not to the original's.
    ASSERT_TRUE(Physics::Raycast({50, 40, b->transform()->position().z}, Vector3::Down(), hit));
    EXPECT_EQ(hit.rigidbody, rb2);
}
} // namespace
} // namespace sky::test
