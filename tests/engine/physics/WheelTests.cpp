// The ray-cast wheels under an aircraft: resting, rolling straight up to take-off speed,
// steering, braking, holding on a slope, and what they report about the ground.

#include "PhysicsTestSupport.h"
#include "engine/core/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"

namespace sky::test
{
namespace
{
// In kilograms. It sets the body's mass, turns accelerations into thrust and gives the expected
// wheel load, so those stay in step when it changes.
constexpr float kMass = 1200;

// A light aircraft: a 2 x 1 x 6 m hull, nose wheel ahead, two main wheels behind the centre.
struct Aircraft
{
    GameObject* root;
    Rigidbody* rb;
    WheelCollider* nose;
    WheelCollider* left;
    WheelCollider* right;
    std::vector<WheelCollider*> wheels() const { return {nose, left, right}; }
};

// Builds a root with the body, a child hull and three child wheels; the body sits on the root and
// the colliders hang below it. The root's height is also the height of the wheel mounts, so
// callers choose the position by the gap they want between mounts and ground.
Aircraft BuildAircraft(const Vector3& at, const Quaternion& rot = Quaternion::Identity())
{
    Aircraft a;
    a.root = GameObject::Create("Aircraft");
    a.root->transform()->SetPositionAndRotation(at, rot);
    a.rb = a.root->AddComponent<Rigidbody>();
    a.rb->SetMass(kMass);
    // Without drag, any loss of speed in these tests comes from the wheels.
    a.rb->SetDrag(0);
    GameObject* hull = GameObject::Create("PlaneCollider");
    hull->transform()->SetParent(a.root->transform(), false);
    // The 1 m high hull centred at 0.6 has its underside 0.1 m above the root, the figure the
    // resting test adds to the root's height.
    hull->transform()->SetLocalPosition({0, 0.6f, 0});
    hull->AddComponent<BoxCollider>()->SetSize({2, 1, 6});
    auto wheel = [&](const char* name, const Vector3& local) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(a.root->transform(), false);
        g->transform()->SetLocalPosition(local);
        auto* w = g->AddComponent<WheelCollider>();
        w->SetRadius(0.35f);
        w->SetSuspensionDistance(0.3f);
        w->SetSpring(50000);
        w->SetDamper(5000);
        return w;
    };
    // Nose and main wheels are 2.5 + 0.8 = 3.3 m apart, the wheelbase used in the steering test.
    // The mains are nearer the hull's centre and so carry about 2.5 / 3.3, three quarters, of the
    // weight.
    a.nose = wheel("NoseWheel", {0, 0, 2.5f});
    a.left = wheel("LeftWheel", {-1.5f, 0, -0.8f});
    a.right = wheel("RightWheel", {1.5f, 0, -0.8f});
    return a;
}

// Thrust along the nose, as the flight model adds it each physics step.
void Thrust(Aircraft& a, float accel)
{
    auto* hook = a.root->AddComponent<StepHook>();
    Rigidbody* rb = a.rb;
    // Body and acceleration are captured by value because this function returns before the hook
    // first runs. Every call adds another hook, so repeated calls add up their thrust.
    hook->fn = [rb, accel] { rb->AddForce(rb->transform()->forward() * (accel * kMass)); };
}

// Returns in degrees how far the right wing points above the horizon, so pure yaw reads 0. The
// range is -90 to 90, and a fully inverted aircraft reads 0 as well.
float Roll(const Quaternion& q)
{
    Vector3 r = q * Vector3::Right();
    // The clamp keeps rounding from pushing the value past 1, where asin would return NaN.
    return std::asin(Mathf::Clamp(r.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

TEST_F(PhysicsTest, AnAircraftRestsOnItsWheelsWithoutCreeping)
{
    GameObject* runway = Ground();
    Aircraft a = BuildAircraft({0, 1.0f, 0});
    for (WheelCollider* w : a.wheels())
        w->motorTorque = 0.18f; // the small constant torque the game gives every wheel
    Steps(200);
    Vector3 settled = a.root->transform()->position();
    float load = 0;
    for (WheelCollider* w : a.wheels())
    {
        ASSERT_TRUE(w->isGrounded()) << w->gameObject()->GetName();
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, runway->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        load += hit.force;
    }
    // The wheel forces together must carry the weight, 1200 * 9.8 = 11760 N, to within 2 percent.
    EXPECT_NEAR(load, kMass * 9.8f, kMass * 9.8f * 0.02f);
    // The hull rides clear of the ground.
    EXPECT_GT(settled.y + 0.1f, 0.3f);
    Steps(500);
    Vector3 later = a.root->transform()->position();
    // Height is left out to measure sideways creep alone. If the wheels rolled freely, the three
    // small torques would push with 3 * 0.18 / 0.35, about 1.5 N, and move the aircraft some 0.06
    // m in these 10 s, far over the limit.
    EXPECT_LT(Vector3::Distance(Vector3(later.x, 0, later.z), Vector3(settled.x, 0, settled.z)), 1e-3f);
    EXPECT_NEAR(later.y, settled.y, 1e-3f);
}

TEST_F(PhysicsTest, AnAircraftRollsStraightUpToTakeOffSpeed)
{
    // The top is at y = 0 and the runway spans z from -750 to 750. Reaching 70 m/s at 4 m/s^2
    // takes about 612 m, so a start at -700 leaves plenty of room.
    StaticBox("Runway", {0, -0.5f, 0}, {40, 1, 1500});
    Aircraft a = BuildAircraft({0, 0.6f, -700});
    Steps(100);
    Thrust(a, 4);
    float maxSide = 0, maxHeading = 0;
    int steps = 0;
    // The limit of 1200 steps, 24 s against the 17.5 s expected, makes an aircraft that never gets
    // up to speed fail the check below instead of looping forever.
    while (a.rb->velocity().z < 70 && steps < 1200)
    {
        Steps(1);
        ++steps;
        maxSide = std::max(maxSide, Mathf::Abs(a.root->transform()->position().x));
        maxHeading = std::max(maxHeading, Mathf::Abs(Heading(a.root->transform()->rotation())));
        for (WheelCollider* w : a.wheels())
            ASSERT_TRUE(w->isGrounded()) << "step " << steps << " " << w->gameObject()->GetName();
    }
    EXPECT_GE(a.rb->velocity().z, 70);
    // About 70 / 4 s: rolling resistance costs almost nothing.
    EXPECT_LT(steps * kDt, 70.0f / 4 * 1.05f);
    // Over the 600 m run: a tenth of a metre at most, less than a ten-thousandth of a radian.
    EXPECT_LT(maxSide, 0.1f);
    EXPECT_LT(maxHeading, 0.05f);
    EXPECT_LT(Mathf::Abs(a.rb->velocity().x), 0.01f);
    // Rolling without slip, 70 m/s on a 0.35 m radius is 200 rad/s, or about 1910 rpm.
    for (WheelCollider* w : a.wheels())
        EXPECT_NEAR(w->rpm(), 70 / 0.35f * 60 / (2 * Mathf::PI), 10.0f);
}

TEST_F(PhysicsTest, ATouchdownAtLandingSpeedSettlesOnTheWheels)
{
    StaticBox("Runway", {0, -0.5f, 0}, {40, 1, 1500});
    Aircraft a = BuildAircraft({0, 2.0f, -600}, Quaternion::Euler(-3, 0, 0)); // nose slightly up
    a.rb->SetVelocity({0, -2.5f, 50});
    ContactLog* hull = a.root->transform()->Find("PlaneCollider")->gameObject()->AddComponent<ContactLog>();
    float maxSide = 0;
    // 5 s at about 50 m/s cover roughly 250 m, so the roll-out from z = -600 stays on the runway.
    for (int i = 0; i < 250; ++i)
    {
        Steps(1);
        maxSide = std::max(maxSide, Mathf::Abs(a.root->transform()->position().x));
    }
    for (WheelCollider* w : a.wheels())
        EXPECT_TRUE(w->isGrounded()) << w->gameObject()->GetName();
    EXPECT_EQ(hull->Count("CollisionEnter"), 0); // the hull never touched the runway
    EXPECT_LT(maxSide, 0.02f);
    EXPECT_LT(Mathf::Abs(Heading(a.root->transform()->rotation())), 0.05f);
    EXPECT_NEAR(a.rb->velocity().y, 0, 0.01f);
    EXPECT_GT(a.rb->velocity().z, 49); // rolling on, barely slowed
}

TEST_F(PhysicsTest, AGentleSteerOfTheNoseWheelTurnsWithoutTipping)
{
    Ground();
    Aircraft a = BuildAircraft({0, 0.6f, 0});
    // The suspension settles before the speed is set, so the roll measured later comes from the
    // turn and not from the drop.
    Steps(100);
    a.rb->SetVelocity({0, 0, 10});
    a.nose->steerAngle = 2;
    float maxRoll = 0;
    for (int i = 0; i < 150; ++i)
    {
        Steps(1);
        maxRoll = std::max(maxRoll, Mathf::Abs(Roll(a.root->transform()->rotation())));
    }
    float heading = Heading(a.root->transform()->rotation());
    // Turning right (towards +x) at about v tan(2 deg) / wheelbase.
    float expected = 10 * std::tan(2 * Mathf::Deg2Rad) / 3.3f * 3 * Mathf::Rad2Deg;
    // The estimate is 10 * 0.0349 / 3.3, about 0.106 rad/s, which is 18.2 degrees after 3 s. The
    // 30 percent band, about 12.7 to 23.6, leaves room for tyre slip.
    EXPECT_GT(heading, expected * 0.7f);
    EXPECT_LT(heading, expected * 1.3f);
    EXPECT_LT(maxRoll, 3);
    EXPECT_GT(a.root->transform()->position().x, 0.5f);
    for (WheelCollider* w : a.wheels())
        EXPECT_TRUE(w->isGrounded());
}

TEST_F(PhysicsTest, BrakesStopTheAircraftAndHoldItThere)
{
    Ground();
    Aircraft a = BuildAircraft({0, 0.6f, 0});
    Steps(100);
    a.rb->SetVelocity({0, 0, 20});
    // The brakes ask for 2 * 2000 / 0.35, about 11400 N, nearly the whole weight of the aircraft,
    // while the two main wheels carry only part of it. Grip, not torque, therefore sets the
    // stopping time.
    a.left->brakeTorque = a.right->brakeTorque = 2000;
    int steps = 0;
    while (a.rb->velocity().Magnitude() > 0.01f && steps < 1000)
    {
        Steps(1);
        ++steps;
    }
    // 20 m/s against at most the friction of the braked wheels: a few seconds.
    EXPECT_LT(steps * kDt, 5.0f);
    EXPECT_GT(steps * kDt, 2.0f);
    Vector3 stopped = a.root->transform()->position();
    // Even a steady stop in the shortest time allowed, 2 s, would cover 20 * 2 / 2 = 20 m.
    EXPECT_GT(stopped.z, 20);
    // The nose dips and comes back within a second; from then on nothing moves.
    Steps(50);
    // The reference is taken again once the pitching has died down, so that rebound does not count
    // as creep.
    stopped = a.root->transform()->position();
    Steps(500);
    EXPECT_LT(Vector3::Distance(a.root->transform()->position(), stopped), 1e-3f);
}

struct SlopeCase
{
    // Becomes the test's name suffix, so it must be unique in the table and made of characters
    // GoogleTest accepts in names.
    const char* name;
    float brake;
    bool rollsAway;
};

class OnASlope : public PhysicsTest, public ::testing::WithParamInterface<SlopeCase>
{
};

TEST_P(OnASlope, BrakesHoldOnAGentleSlope)
{
    const SlopeCase c = GetParam();
    Quaternion tilt = Quaternion::Euler(3, 0, 0); // the ground falls away towards +z
    GameObject* ramp = StaticBox("Ramp", {0, 0, 0}, {400, 1, 400});
    ramp->transform()->SetRotation(tilt);
    Vector3 up = tilt * Vector3::Up();
    // The ramp is 1 m thick and centred on the origin, so its surface lies 0.5 m along its normal.
    // A root at 1.1 m is 0.6 m above it, the same gap as on level ground.
    Aircraft a = BuildAircraft(up * 1.1f, tilt);
    for (WheelCollider* w : a.wheels())
    {
        w->brakeTorque = c.brake;
        w->motorTorque = 0.18f;
    }
    Steps(150);
    Vector3 settled = a.root->transform()->position();
    Steps(500);
    // Down 3 degrees gravity pulls with 9.8 * sin(3), about 0.51 m/s^2, so free wheels carry the
    // aircraft many metres in 10 s. The braked one has to resist about 615 N without slipping by
    // even 2 mm.
    float moved = Vector3::Distance(a.root->transform()->position(), settled);
    if (c.rollsAway)
        EXPECT_GT(moved, 1.0f);
    else
        EXPECT_LT(moved, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnASlope,
                         ::testing::Values(SlopeCase{"Braked", 1500, false}, SlopeCase{"Free", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, WheelsReportTheTerrainUnderThemAndNothingInTheAir)
{
    GameObject* land = GameObject::Create("Land");
    auto* terrain = land->AddComponent<Terrain>();
    terrain->desc.sizeX = terrain->desc.sizeZ = 600;
    terrain->desc.resolution = 65;
    terrain->desc.hillHeight = 40;
    terrain->desc.flatZones.push_back({Vector3(0, 10, 0), Vector2(60, 400), 0, 40});
    // Comes after the last field of desc is set and before the collider is added, so that the
    // collider meets the finished land.
    terrain->Rebuild();
    auto* ground = land->AddComponent<TerrainCollider>();
    Aircraft a = BuildAircraft({0, 15, 0});
    // In two steps the aircraft has barely dropped from 15 m, so the ground at 10 m is still out
    // of the wheels' reach and there must be no hit to report.
    Steps(2);
    for (WheelCollider* w : a.wheels())
    {
        EXPECT_FALSE(w->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
    }
    Steps(150);
    for (WheelCollider* w : a.wheels())
    {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground);
        EXPECT_NEAR(hit.point.y, 10, 1e-3f);
        // The wheel's model sits on the ground.
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        // The pose is that of the wheel's centre, so the ground is one radius below it.
        EXPECT_NEAR(pos.y - w->radius(), 10, 0.01f);
        // Strictly between the two ends: the spring carries load but has not reached the end of
        // its travel.
        EXPECT_GT(w->compression(), 0);
        EXPECT_LT(w->compression(), w->suspensionDistance());
    }
}

TEST_F(PhysicsTest, AMotorDrivesAndAWheelWithoutABodyIsHarmless)
{
    Ground();
    Aircraft a = BuildAircraft({0, 0.6f, 0});
    Steps(100);
    // Two wheels push with 2 * 800 / 0.35 = 4571 N, which gives 1200 kg about 3.8 m/s^2 and 7.6
    // m/s after 2 s.
    a.left->motorTorque = a.right->motorTorque = 800;
    Steps(100);
    // 2 x 800 / 0.35 N on 1200 kg for 2 s, less a little rolling resistance.
    EXPECT_NEAR(a.rb->velocity().z, 2 * 800 / 0.35f / kMass * 2, 0.3f);
    GameObject* lone = GameObject::Create("LoneWheel");
    // This wheel has no Rigidbody on itself or on a parent, so stepping must get by without one
    // and report no ground.
    lone->AddComponent<WheelCollider>();
    Steps(5);
    EXPECT_FALSE(lone->GetComponent<WheelCollider>()->isGrounded());
}
} // namespace
} // namespace sky::test
