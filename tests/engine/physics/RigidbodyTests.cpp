// Rigid-body behaviour the flight model relies on: the drag law, forces against mass and
// inertia, kinematic bodies, freezes, gravity, sleeping, teleports and centre of mass.

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/ComponentTypes.h"

namespace sky::test
{
namespace
{
// One row of the drag table: linear and angular drag per second and the number of fixed steps to
// run. A step lasts 0.02 s, so 50 steps are one second.
struct DragCase
{
    float drag, angularDrag;
    int steps;
};

class DragLaw : public PhysicsTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(DragLaw, VelocityShrinksByOneMinusDragTimesDtEachStep)
{
    const DragCase c = GetParam();
    GameObject* g = GameObject::Create("Ball");
    g->AddComponent<SphereCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(c.drag);
    rb->SetAngularDrag(c.angularDrag);
    const Vector3 v0(3, 0, 4), w0(0, 2, 0);
    rb->SetVelocity(v0);
    rb->SetAngularVelocity(w0);
    Steps(c.steps);
    // The per-step factor is clamped at zero, otherwise a large drag would reverse the motion:
    // with drag 60 it would be 1 - 60 * 0.02 = -0.2. With drag 0.5 it is 0.99, and 50 steps leave
    // 0.99^50, about 0.605, of the starting speed.
    float kl = std::pow(std::max(0.0f, 1 - c.drag * kDt), static_cast<float>(c.steps));
    float ka = std::pow(std::max(0.0f, 1 - c.angularDrag * kDt), static_cast<float>(c.steps));
    // The tolerance scales with the starting speed rather than the expected one, so it keeps a
    // useful width in the case that stops dead and expects 0.
    EXPECT_NEAR(rb->velocity().x, v0.x * kl, 1e-4f * v0.x + 1e-6f);
    EXPECT_NEAR(rb->velocity().z, v0.z * kl, 1e-4f * v0.z + 1e-6f);
    EXPECT_NEAR(rb->angularVelocity().y, w0.y * ka, 1e-4f * w0.y + 1e-6f);
    // Position follows the damped velocity, step by step.
    float travelled = 0, v = v0.z;
    // The order inside the step matters: the velocity is damped first and the damped value moves
    // the body. With drag 2 the first step goes 4 * 0.96 * 0.02 = 0.0768 m; moving before damping
    // would give 0.08 m, and over ten steps the gap grows to about 0.027 m, far beyond the
    // tolerance.
    for (int i = 0; i < c.steps; ++i)
        travelled += (v *= std::max(0.0f, 1 - c.drag * kDt)) * kDt;
    EXPECT_NEAR(g->transform()->position().z, travelled, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragLaw,
                         ::testing::Values(DragCase{0, 0, 20},    // no drag: nothing of Bullet's own damping
                                           DragCase{0.5f, 0, 50}, // gentle air drag
                                           DragCase{2, 1, 10},    // angular drag too
                                           DragCase{60, 80, 3})); // drag * dt above 1 stops at once

// One row of the force table. Amount is read in the unit of its mode, so expectedV is amount /
// mass for Force (over one second) and Impulse, and amount itself for Acceleration (over one
// second) and VelocityChange.
struct ForceCase
{
    ForceMode mode;
    float mass;
    float amount;    // along +z
    bool everyStep;  // continuous (each FixedUpdate) or once
    float expectedV; // after one second
};

class ForcesAgainstMass : public PhysicsTest, public ::testing::WithParamInterface<ForceCase>
{
};

TEST_P(ForcesAgainstMass, VelocityAfterOneSecond)
{
    const ForceCase c = GetParam();
    // The last argument turns gravity off, which is why the y velocity can be expected to stay at
    // 0 below.
    GameObject* g = BodyBox("Box", {0, 10, 0}, Vector3::One(), c.mass, false);
    Rigidbody* rb = RB(g);
    rb->SetAngularDrag(0);
    auto* hook = g->AddComponent<StepHook>();
    // The hook captures this flag and the case by reference and clears the flag on its first call,
    // so one-shot rows push in the first fixed step only. The world may therefore be stepped only
    // while this test body is running.
    bool once = true;
    hook->fn = [&] {
        if (c.everyStep || once)
            rb->AddForce({0, 0, c.amount}, c.mode);
        once = false;
    };
    Steps(50);
    EXPECT_NEAR(rb->velocity().z, c.expectedV, 1e-3f * c.expectedV);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
}

// Rows with different masses separate the modes: 12000 N on 1200 kg gives 10 m/s after a second
// and an impulse of 50 on 10 kg gives 5 m/s, while an acceleration of 2 and a velocity change of 3
// come out unchanged on 1200 and 1000 kg.
INSTANTIATE_TEST_SUITE_P(Cases, ForcesAgainstMass,
                         ::testing::Values(ForceCase{ForceMode::Force, 1, 10, true, 10},
                                           ForceCase{ForceMode::Force, 10, 10, true, 1},
                                           ForceCase{ForceMode::Force, 1200, 12000, true, 10},
                                           ForceCase{ForceMode::Acceleration, 1200, 2, true, 2},
                                           ForceCase{ForceMode::Impulse, 10, 50, false, 5},
                                           ForceCase{ForceMode::VelocityChange, 1000, 3, false, 3}));

TEST_F(PhysicsTest, TorqueTurnsAgainstTheInertiaOfTheColliders)
{
    GameObject* g = BodyBox("Plank", {0, 10, 0}, {2, 1, 1}, 6, false);
    Rigidbody* rb = RB(g);
    rb->SetAngularDrag(0);
    // A 2 x 1 x 1 box of 6 kg: m (b^2 + c^2) / 12 about each axis.
    EXPECT_NEAR(rb->inertiaTensor().x, 1.0f, 1e-3f);
    // About y and z the 2 m side counts: 6 * (2 * 2 + 1 * 1) / 12 = 2.5, against 6 * (1 + 1) / 12
    // = 1 about the long axis.
    EXPECT_NEAR(rb->inertiaTensor().y, 2.5f, 1e-3f);
    EXPECT_NEAR(rb->inertiaTensor().z, 2.5f, 1e-3f);
    auto* hook = g->AddComponent<StepHook>();
    hook->fn = [&] { rb->AddTorque({0, 5, 0}); };
    Steps(10);
    // 5 N m on 2.5 kg m^2 is 2 rad/s^2, which makes 0.4 rad/s in the 0.2 s of ten steps.
    EXPECT_NEAR(rb->angularVelocity().y, 5.0f / 2.5f * 0.2f, 1e-3f);
    hook->fn = [&] { rb->AddTorque({5, 0, 0}); };
    // The spin about y has to go before the second torque is measured, or the plank would keep
    // turning away from the x axis while it is pushed.
    rb->SetAngularVelocity({});
    Steps(10);
    // By now the plank has yawed by about 0.044 rad, so world x is not quite its long axis and the
    // result falls about 0.001 short of 1 rad/s. The tolerance is twice the earlier one and takes
    // that in.
    EXPECT_NEAR(rb->angularVelocity().x, 5.0f / 1.0f * 0.2f, 2e-3f);
}

TEST_F(PhysicsTest, RelativeForcesAndTorquesUseTheBodysAxes)
{
    GameObject* g = BodyBox("Box", {0, 10, 0}, Vector3::One(), 2, false);
    g->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); // nose along +x
    Rigidbody* rb = RB(g);
    rb->SetAngularDrag(0);
    // 4 N s on 2 kg is 2 m/s along the body's z, which the yaw has turned to world x. The body
    // must already know the rotation just written to the transform, as no step has run since.
    rb->AddRelativeForce({0, 0, 4}, ForceMode::Impulse);
    rb->AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
    // There is no step before these reads, so both one-shot modes have to change the velocities at
    // the call itself.
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesStopFallingAndFallAgainWhenReleased)
{
    Rigidbody* rb = RB(BodyBox("Box", {0, 50, 0}, Vector3::One(), 1));
    Steps(10);
    float y = rb->position().y;
    // Free fall over 0.2 s is 0.5 * 9.8 * 0.04 = 0.196 m; with the 0.05 m of slack the box must be
    // below 49.854.
    EXPECT_LT(y, 50 - 0.5f * 9.8f * 0.2f * 0.2f + 0.05f);
    rb->SetIsKinematic(true);
    Steps(20);
    EXPECT_FLOAT_EQ(rb->position().y, y);
    EXPECT_NEAR(rb->velocity().Magnitude(), 0, 1e-5f);
    rb->SetIsKinematic(false);
    Steps(10);
    // Ten steps from rest give -1.96 m/s. Had the speed from before the kinematic phase come back
    // on release, this would read about -3.92.
    EXPECT_NEAR(rb->velocity().y, -9.8f * 0.2f, 0.05f);
    EXPECT_LT(rb->position().y, y - 0.1f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformPushesDynamicOnes)
{
    Ground();
    GameObject* crate = BodyBox("Crate", {0, 0.5f, 0}, Vector3::One(), 5);
    GameObject* pusher = BodyBox("Pusher", {-3, 0.6f, 0}, {1, 1.2f, 3}, 1);
    RB(pusher)->SetIsKinematic(true);
    // The crate settles on the ground first. The pusher's front face starts at x = -2.5 and the
    // crate's near face at -0.5, so contact comes after about 40 of the 100 moves.
    Steps(20);
    auto* hook = pusher->AddComponent<StepHook>();
    hook->fn = [&] { pusher->transform()->Translate({0.05f, 0, 0}, Space::World); };
    Steps(100); // 5 m at 2.5 m/s
    EXPECT_NEAR(pusher->transform()->position().x, 2, 1e-3f);
    // A kinematic body gets its velocity from how far its transform moved in the step: 0.05 m /
    // 0.02 s = 2.5 m/s.
    EXPECT_NEAR(RB(pusher)->velocity().x, 2.5f, 0.01f);
    EXPECT_GT(crate->transform()->position().x, 2.5f); // pushed ahead of the pusher's front face
}

TEST_F(PhysicsTest, MovePositionOnAKinematicBodyCarriesItAndSetsItsVelocity)
{
    Rigidbody* rb = RB(BodyBox("Lift", {0, 0, 0}, Vector3::One(), 1));
    // Set before the first step, so gravity never acts on the lift and its climb starts from
    // exactly y = 0.
    rb->SetIsKinematic(true);
    Steps(2);
    auto* hook = rb->gameObject()->AddComponent<StepHook>();
    // Each target is built on the current position, so the climb adds up only if the previous move
    // has been carried out: 25 * 0.04 = 1 m, at 0.04 / 0.02 = 2 m/s.
    hook->fn = [&] { rb->MovePosition(rb->position() + Vector3(0, 0.04f, 0)); };
    Steps(25);
    EXPECT_NEAR(rb->transform()->position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 2.0f, 0.01f);
}

// One row of the freeze table: the constraints and which of the motions caused by the push,
// gravity and the torque should still be visible.
struct FreezeCase
{
    RigidbodyConstraints constraints;
    bool xMoves, yMoves, turns;
};

class Freezes : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase>
{
};

TEST_P(Freezes, FrozenAxesStayPutUnderForceGravityAndTorque)
{
    const FreezeCase c = GetParam();
    Rigidbody* rb = RB(BodyBox("Box", {0, 50, 0}, Vector3::One(), 1));
    rb->SetConstraints(c.constraints);
    auto* hook = rb->gameObject()->AddComponent<StepHook>();
    hook->fn = [&] {
        rb->AddForce({10, 0, 0});
        rb->AddTorque({0, 1, 0});
    };
    Steps(25);
    Vector3 p = rb->position();
    // Comparing the truth of "moved" with the flag checks both directions: a free axis must move
    // and a frozen one must not. In 0.5 s a free box goes about 1.3 m in x and in y, well past the
    // 0.1 m threshold.
    EXPECT_EQ(Mathf::Abs(p.x) > 0.1f, c.xMoves);
    EXPECT_EQ(Mathf::Abs(p.y - 50) > 0.1f, c.yMoves);
    EXPECT_EQ(Quaternion::Angle(rb->rotation(), Quaternion::Identity()) > 1.0f, c.turns);
    EXPECT_FLOAT_EQ(p.z, 0);
    // Releasing every axis lets it go again.
    rb->SetConstraints(RigidbodyConstraints::None);
    Steps(10);
    // A box that was frozen in y starts from rest here, and ten steps still drop it by about 0.22
    // m, twice what is asked.
    EXPECT_LT(rb->position().y, p.y - 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Freezes,
                         ::testing::Values(FreezeCase{RigidbodyConstraints::None, true, true, true},
                                           FreezeCase{RigidbodyConstraints::FreezePositionY, true, false, true},
                                           FreezeCase{RigidbodyConstraints::FreezePositionX, false, true, true},
                                           FreezeCase{RigidbodyConstraints::FreezeRotationY, true, true, false},
                                           FreezeCase{RigidbodyConstraints::FreezePosition, false, false, true},
                                           FreezeCase{RigidbodyConstraints::FreezeAll, false, false, false}));

TEST_F(PhysicsTest, GravityCanChangeAtAnyTimeAndSpareBodiesThatIgnoreIt)
{
    Rigidbody* falling = RB(BodyBox("Falling", {0, 100, 0}, Vector3::One(), 1));
    // Placed 10 m to the side so that the two boxes never touch.
    Rigidbody* floating = RB(BodyBox("Floating", {10, 100, 0}, Vector3::One(), 1, false));
    Steps(10);
    EXPECT_NEAR(falling->velocity().y, -1.96f, 1e-3f);
    Physics::SetGravity({0, 0, 0});
    Steps(10);
    EXPECT_NEAR(falling->velocity().y, -1.96f, 1e-3f);
    Physics::SetGravity({0, 19.6f, 0});
    Steps(10);
    // Reversed gravity adds 19.6 * 0.2 = 3.92 m/s to the -1.96 kept through the weightless phase.
    // The floating box, once it accepts gravity, gains the same 3.92 from rest.
    EXPECT_NEAR(falling->velocity().y, -1.96f + 3.92f, 1e-3f);
    EXPECT_NEAR(floating->velocity().Magnitude(), 0, 1e-6f);
    EXPECT_FLOAT_EQ(floating->position().y, 100);
    floating->SetUseGravity(true);
    Steps(10);
    EXPECT_NEAR(floating->velocity().y, 3.92f, 1e-3f);
}

TEST_F(PhysicsTest, ARestingBodySleepsAndWakesOnForceOrGravityChange)
{
    Ground();
    Rigidbody* rb = RB(BodyBox("Crate", {0, 0.5f, 0}, Vector3::One(), 1));
    Steps(250);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::Impulse);
    // The impulse must wake the body at the call, before any step.
    EXPECT_FALSE(rb->IsSleeping());
    // 5 m/s upwards keeps the crate in the air for about a second, so it is still flying after
    // these 30 steps; the 250 that follow let it land and fall asleep again.
    Steps(30);
    Steps(250);
    ASSERT_TRUE(rb->IsSleeping());
    Physics::SetGravity({0, 9.8f, 0});
    Steps(20);
    // In 0.4 s the upward gravity lifts the crate by about 0.8 m to y = 1.3. A crate left asleep
    // by the change would stay at 0.5.
    EXPECT_GT(rb->position().y, 1.0f);
}

TEST_F(PhysicsTest, ASlowlyMovingBodyNeverFallsAsleep)
{
    Rigidbody* rb = RB(BodyBox("Taxiing", {0, 10, 0}, Vector3::One(), 1200, false));
    // 0.1 m/s must still count as moving. With no force acting, 10 s at this speed cover 1 m, and
    // a body put to sleep on the way would stop short.
    rb->SetVelocity({0, 0, 0.1f});
    Steps(500); // 10 s, far past the time a resting body needs to fall asleep
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->position().z, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity)
{
    GameObject* g = BodyBox("Plane", {0, 10, 0}, Vector3::One(), 1, false);
    Rigidbody* rb = RB(g);
    rb->SetVelocity({5, 0, 0});
    Steps(10);
    // On a dynamic body a transform write is a jump, not motion: the velocity stays 5 m/s and the
    // next ten steps add 5 * 0.2 = 1 m, ending at x = 101.
    g->transform()->SetPosition({100, 50, 0});
    Steps(10);
    EXPECT_NEAR(g->transform()->position().x, 101, 1e-3f);
    EXPECT_NEAR(g->transform()->position().y, 50, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);
    // Rotation written every step, as the flight model's slerp does.
    auto* hook = g->AddComponent<StepHook>();
    hook->fn = [&] {
        g->transform()->SetRotation(Quaternion::Slerp(g->transform()->rotation(), Quaternion::Euler(0, 90, 0), 0.1f));
    };
    Steps(100);
    // Each step leaves 0.9 of the remaining angle, so 90 degrees shrink to about 90 * 0.9^100 =
    // 0.002.
    EXPECT_LT(Quaternion::Angle(g->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);
    // A position set through the body must show in the transform at once, without a step in
    // between.
    rb->SetPosition({0, 0, 0});
    EXPECT_NEAR(g->transform()->position().x, 0, 1e-6f);
    EXPECT_NEAR(rb->position().x, 0, 1e-6f);
}

TEST_F(PhysicsTest, CentreOfMassComesFromTheCollidersVolumes)
{
    GameObject* root = GameObject::Create("Body");
    root->transform()->SetPosition({10, 20, 30});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* small = GameObject::Create("Small");
    small->transform()->SetParent(root->transform(), false);
    small->transform()->SetLocalPosition({-1, 0, 0});
    small->AddComponent<BoxCollider>();
    GameObject* big = GameObject::Create("Big");
    big->transform()->SetParent(root->transform(), false);
    big->transform()->SetLocalPosition({2, 0, 0});
    big->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    // Volumes of 1 at x = -1 and 8 at x = 2 average to 15 / 9, about 1.667, and so to 11.667 in
    // world space.
    float expected = (-1.0f * 1 + 2.0f * 8) / 9;
    EXPECT_NEAR(rb->centerOfMass().x, expected, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 10 + expected, 1e-3f);
    // The object's own pose is unaffected by where the mass sits.
    Steps(5);
    EXPECT_NEAR(root->transform()->position().x, 10, 1e-4f);
    // An explicit centre replaces the one worked out from the colliders; 1 m below the root at y =
    // 20 is 19.
    rb->SetCenterOfMass({0, -1, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().y, 19, 1e-4f);
    // A push through the centre of mass does not turn it.
    rb->AddForce({0, 0, 10}, ForceMode::Impulse);
    Steps(5);
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 0, 1e-5f);
}

TEST_F(PhysicsTest, EveryPhysicsTypeIsCreatableByName)
{
    // Has to run before Create can find these types by name.
    RegisterPhysicsTypes();
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "TerrainCollider", "WaterCollider", "WheelCollider", "ParticleHitEmitter"})
    {
        auto c = ComponentTypes::Create(name);
        // Stops the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(c) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
}

TEST_F(PhysicsTest, TheWorldIsUsableAgainAfterClearAndAfterShutdown)
{
    Ground();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    World::Clear();
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    Physics::Shutdown();
    EXPECT_FALSE(Physics::IsInitialized());
    Physics::Init();
    // A second Init while already running must leave a usable world.
    Physics::Init();
    Ground(2);
    Rigidbody* rb = RB(BodyBox("Box", {0, 5, 0}, Vector3::One(), 1));
    Steps(150);
    // The ground's top is now at y = 2, so a unit box comes to rest with its centre at 2.5.
    EXPECT_NEAR(rb->position().y, 2.5f, 0.05f);
}
} // namespace
} // namespace sky::test
