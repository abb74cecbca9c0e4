// A particle stream (water on a fire, crop spray) reporting the colliders it hits.

#include "PhysicsTestSupport.h"
#include "engine/physics/ParticleHitEmitter.h"

namespace sky::test
{
namespace
{
ParticleHitEmitter* Nozzle(GameObject* parent, const Vector3& at)
{
    GameObject* g = GameObject::Create("Nozzle");
    if (parent)
        g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPositionAndRotation(at, Quaternion::Euler(90, 0, 0)); // pointing down
    auto* e = g->AddComponent<ParticleHitEmitter>();
    e->rate = 100;
    e->speed = 5;
    e->spread = 5;
    return e;
}

TEST_F(PhysicsTest, ParticlesThatReachAColliderReportTheHitOnBothSides)
{
    GameObject* fire = StaticBox("Fire", {0, 0, 0}, {6, 2, 6}, true);
    ContactLog* fireLog = fire->AddComponent<ContactLog>();
    ParticleHitEmitter* e = Nozzle(nullptr, {0, 20, 0});
    ContactLog* nozzleLog = e->gameObject()->AddComponent<ContactLog>();
    Steps(25);
    // 19 m at 5 m/s and gravity: about 1.5 s before anything arrives.
    EXPECT_EQ(fireLog->particleHits, 0);
    Steps(75);
    // Arriving from about step 77 on, two particles a step: a report each step.
    EXPECT_GT(fireLog->particleHits, 15);
    EXPECT_LE(fireLog->particleHits, 25); // once per step at most
    EXPECT_EQ(fireLog->lastParticleOther, "Nozzle");
    EXPECT_EQ(nozzleLog->particleHits, fireLog->particleHits);
    EXPECT_EQ(nozzleLog->lastParticleOther, "Fire");
    EXPECT_GT(e->hitCount(), 0u);
    // Triggers only when asked; layers by mask.
    int hits = fireLog->particleHits;
    e->hitTriggers = false;
    Steps(100);
    EXPECT_LE(fireLog->particleHits, hits + 2); // those already in flight past the check
    e->hitTriggers = true;
    e->collidesWith = static_cast<int>(~1u); // not the default layer
    e->Clear();
    hits = fireLog->particleHits;
    Steps(100);
    EXPECT_EQ(fireLog->particleHits, hits);
}

TEST_F(PhysicsTest, AStreamFromAMovingAircraftCarriesItsSpeedAndSkipsTheAircraft)
{
    GameObject* plane = GameObject::Create("Plane");
    plane->transform()->SetPosition({0, 30, 0});
    auto* rb = plane->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 40});
    plane->AddComponent<SphereCollider>()->SetRadius(4);
    plane->GetComponent<SphereCollider>()->SetIsTrigger(true);
    plane->AddComponent<BoxCollider>()->SetSize({2, 1, 6});
    ContactLog* planeLog = plane->AddComponent<ContactLog>();
    ParticleHitEmitter* e = Nozzle(plane, {0, 29, 0});
    e->emitting = false;
    Ground();
    GameObject* field = StaticBox("Field", {0, 0.5f, 0}, {20, 1, 60}, true);
    ContactLog* fieldLog = field->AddComponent<ContactLog>();
    e->Emit(50);
    Steps(200);
    EXPECT_EQ(planeLog->particleHits, 0);
    // Dropped at z = 0 from about 29 m at 40 m/s forward: they land some 95 m ahead, past the field.
    EXPECT_EQ(fieldLog->particleHits, 0);
    EXPECT_TRUE(e->particles().empty());
    // Without the forward speed they fall on the field.
    e->inheritVelocity = 0;
    plane->transform()->SetPosition({0, 30, 0});
    e->Emit(50);
    Steps(200);
    EXPECT_GT(fieldLog->particleHits, 0);
}
} // namespace
} // namespace sky::test
