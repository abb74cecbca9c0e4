// One step of the flight model against values worked out by hand from the model's rules.
#include <cmath>

#include "flight/FlightTestSupport.h"

namespace sky::test
{
namespace
{
// Marks an expected value that a row leaves open. NaN is unequal even to itself, so it has to be
// found with isnan and not by comparison.
constexpr float kNaN = NAN;
// Length of one physics step in seconds. Full throttle input therefore moves the throttle by 1 *
// 0.02 * 0.3 = 0.006 a step, which at 40 units of power gives 0.24.
constexpr float kDt = 0.02f;

// The rows fill this struct by position, so a field added or moved here shifts the meaning of
// every value after it in the table. Starting state and inputs come first, expected results last.
struct StepCase
{
    const char* name;
    Vector3 euler;
    Vector3 velocity;
    // Lets a row start close to a limit: from -0.199, one step of full back throttle would reach
    // -0.205, so the floor holds it at -0.2 and the power at -8.
    float throttleBefore;
    // Raw stick values, which may lie outside -1..1 to test the clamping. A throttle of 9 counts
    // as 1 and so still adds just 0.006.
    float roll, pitch, yaw, throttle;
    // Triples the drag after the part that grows with speed is added: (0.1 + 50 * 0.001) * 3 =
    // 0.45.
    bool airBrakes;
    // Expected after Move (NaN: not checked).
    float RollInput, PitchInput, YawInput, ThrottleInput, Throttle, EnginePower, ForwardSpeed, speed, drag, angularDrag,
        aeroFactor;
};

// A bank of 30 degrees with hands off gives a roll input of 0.5236 * 0.2 = 0.105 and a pitch input
// of -(0.5 * 0.5 * 0.5) = -0.125. Any stick input on an axis, even 1e-6, turns off the levelling
// of that axis.
const float kSin30 = 0.5f;
const float kRoll30 = 30 * Mathf::Deg2Rad;
const float kCos20 = std::cos(20 * Mathf::Deg2Rad);

// Aircraft: mass 1, drag 0.1, angular drag 0.05, default tuning.
// clang-format off
const StepCase kCases[] = {
    {"at rest with the throttle opened", {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 1, false,
     /*inputs*/ 0, 0, 0, 1, /*throttle*/ 1 * kDt * 0.3f, 40 * kDt * 0.3f, 0, 0, 0.1f, 0, 0},
    {"level at 50 m/s, hands off", {0, 0, 0}, {0, 0, 50}, 0, 0, 0, 0, 0, false,
     0, 0, 0, 0, 0, 0, 50, 50 * 3.25f, 0.1f + 50 * 0.001f, 0.05f * 50, 1},
    {"banked 30 degrees, hands off: levelled and nose pulled up", {0, 0, 30}, {0, 0, 50}, 0, 0, 0, 0, 0, false,
     /*roll*/ kRoll30 * 0.2f, /*pitch*/ -(kSin30 * kSin30 * 0.5f), 0, 0, 0, 0, 50, kNaN, kNaN, kNaN, 1},
    {"banked with a pitch input: no pitch levelling", {0, 0, 30}, {0, 0, 50}, 0, 0, 0.3f, 0, 0, false,
     kRoll30 * 0.2f, 0.3f, 0, 0, 0, 0, 50, kNaN, kNaN, kNaN, kNaN},
    {"banked with a tiny roll input: no roll levelling", {0, 0, 30}, {0, 0, 50}, 0, 1e-6f, 0, 0, 0, false,
     1e-6f, kNaN, 0, 0, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN},
    {"throttle held back settles at the floor of -0.2", {0, 0, 0}, {0, 0, 50}, -0.199f, 0, 0, 0, -1, false,
     0, 0, 0, -1, -0.2f, -0.2f * 40, 50, kNaN, kNaN, kNaN, kNaN},
    {"inputs clamped to -1..1", {0, 0, 0}, {0, 0, 50}, 0, 2, -3, 5, 9, false,
     1, -1, 1, 1, kDt * 0.3f, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN},
    {"air brakes multiply the drag", {0, 0, 0}, {0, 0, 50}, 0, 0, 0, 0, 0, true,
     kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, (0.1f + 50 * 0.001f) * 3, kNaN, kNaN},
    {"nose 20 degrees up, flying level", {-20, 0, 0}, {0, 0, 50}, 0, 0, 0, 0, 0, false,
     0, 20 * Mathf::Deg2Rad * 0.2f, 0, 0, 0, 0, 50 * kCos20, kNaN, kNaN, 0.05f * 50 * kCos20, kCos20 * kCos20},
};
// clang-format on

class FlightModelStep : public FlightTest, public ::testing::WithParamInterface<StepCase>
{
};

void ExpectNear(const char* what, float expected, float actual)
{
    if (std::isnan(expected))
        return;
    EXPECT_NEAR(actual, expected, 1e-4f + std::fabs(expected) * 1e-4f) << what;
}
} // namespace

TEST_P(FlightModelStep, MatchesHandComputedValues)
{
    const StepCase& c = GetParam();
    AeroplaneController* ac = MakeAircraft();
    Rigidbody* rb = ac->GetComponent<Rigidbody>();
    StepDriver* driver = ac->gameObject()->AddComponent<StepDriver>();
    bool moved = false;
    driver->onStep = [&] {
        // The expected values are those of a single Move. A second call would move the throttle
        // again and start from a changed velocity.
        if (moved)
            return;
        // Rotation goes to both the transform and the body, so the two agree whichever one Move
        // reads.
        Quaternion q = Quaternion::Euler(c.euler);
        ac->transform()->SetRotation(q);
        rb->SetRotation(q);
        rb->SetVelocity(c.velocity);
        ac->Throttle = c.throttleBefore;
        ac->Move(c.roll, c.pitch, c.yaw, c.throttle, c.airBrakes);
        moved = true;
    };
    Steps(1);
    // Stops here if the driver did not run; the checks below would otherwise compare values that
    // Move had not set.
    ASSERT_TRUE(moved);
    ExpectNear("RollInput", c.RollInput, ac->RollInput);
    ExpectNear("PitchInput", c.PitchInput, ac->PitchInput);
    ExpectNear("YawInput", c.YawInput, ac->YawInput);
    ExpectNear("ThrottleInput", c.ThrottleInput, ac->ThrottleInput);
    ExpectNear("Throttle", c.Throttle, ac->Throttle);
    ExpectNear("EnginePower", c.EnginePower, ac->EnginePower);
    ExpectNear("ForwardSpeed", c.ForwardSpeed, ac->ForwardSpeed);
    ExpectNear("speed", c.speed, ac->speed);
    ExpectNear("drag", c.drag, rb->drag());
    ExpectNear("angularDrag", c.angularDrag, rb->angularDrag());
    ExpectNear("aeroFactor", c.aeroFactor, ac->AeroFactor());
}

INSTANTIATE_TEST_SUITE_P(Table, FlightModelStep, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names and needs them unique, so two rows must differ in more than
                             // punctuation or spaces. The cast matters because isalnum is
                             // undefined for a negative char.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

using FlightModel = FlightTest;

namespace
{
// Vertical speed gained in one step of level flight at `forwardSpeed` with no drag, thrust or
// gravity: all of it is lift.
float LiftStep(float forwardSpeed, float zeroLiftSpeed)
{
    AeroplaneController* ac = FlightTest::MakeAircraft({0, 500, 0}, false, 1, 0, 0);
    ac->m_ZeroLiftSpeed = zeroLiftSpeed;
    // Clears the drag that grows with speed; the zero drag passed to MakeAircraft covers just the
    // constant part.
    ac->m_DragIncreaseFactor = 0;
    Rigidbody* rb = ac->GetComponent<Rigidbody>();
    StepDriver* driver = ac->gameObject()->AddComponent<StepDriver>();
    int steps = 0;
    driver->onStep = [&] {
        // Sets the speed and calls Move on the first step alone. The second step adds no lift from
        // here, and with no gravity or drag to alter it the vertical speed read afterwards is
        // still the gain of one Move.
        if (steps++ == 0)
        {
            rb->SetVelocity({0, 0, forwardSpeed});
            ac->Move(0, 0, 0, 0, false);
        }
    };
    FlightTest::Steps(2);
    float vy = rb->velocity().y;
    // Takes the aircraft out and steps once more, so the next call in the same test starts without
    // it. The result has to be read before this.
    World::Destroy(ac->gameObject());
    FlightTest::Steps(1);
    return vy;
}
} // namespace

TEST_F(FlightModel, LiftFadesToNothingAtTheZeroLiftSpeed)
{
    // lift = ForwardSpeed^2 * m_Lift * clamp((ForwardSpeed - z) / -z, 0, 1) * aeroFactor, over 0.02 s on 1 kg.
    EXPECT_NEAR(LiftStep(150, 300), 150 * 150 * 0.002f * 0.5f * kDt, 1e-3f);
    // The fade is (60 - 300) / -300 = 0.8, so the gain is 3600 * 0.002 * 0.8 * 0.02 = 0.115 m/s.
    EXPECT_NEAR(LiftStep(60, 300), 60 * 60 * 0.002f * 0.8f * kDt, 1e-3f);
    EXPECT_NEAR(LiftStep(300, 300), 0, 1e-4f);
    // Past the zero-lift speed the fade would be -0.33; the clamp keeps lift from turning into a
    // downward push.
    EXPECT_NEAR(LiftStep(400, 300), 0, 1e-4f);
    EXPECT_NEAR(LiftStep(150, 0), 0, 1e-4f) << "a zero-lift speed of 0 means no lift at any speed";
}

TEST_F(FlightModel, AVelocityOfZeroSkipsTheAerodynamicEffectAndKeepsTheLastFactor)
{
    AeroplaneController* ac = MakeAircraft();
    Rigidbody* rb = ac->GetComponent<Rigidbody>();
    StepDriver* driver = ac->gameObject()->AddComponent<StepDriver>();
    int step = 0;
    driver->onStep = [&] {
        rb->SetVelocity(step == 0 ? Vector3(0, 30, 40) : Vector3());
        ac->Move(0, 0, 0, 0, false);
        ++step;
    };
    Steps(1);
    EXPECT_NEAR(ac->AeroFactor(), 0.64f, 1e-4f); // (forward . v/|v|)^2 = (40/50)^2
    // At zero velocity there is no direction to compare with the nose, so the factor stays at 0.64
    // from the step before, while both speeds drop to 0.
    Steps(1);
    EXPECT_NEAR(ac->AeroFactor(), 0.64f, 1e-4f);
    EXPECT_EQ(ac->ForwardSpeed, 0);
    EXPECT_EQ(ac->speed, 0);
}

TEST_F(FlightModel, NoseStraightUpKeepsTheLastRollAndPitchAngles)
{
    AeroplaneController* ac = MakeAircraft();
    Rigidbody* rb = ac->GetComponent<Rigidbody>();
    StepDriver* driver = ac->gameObject()->AddComponent<StepDriver>();
    Vector3 euler{10, 0, 30};
    // Captures euler by reference, so changing it between steps turns the aircraft on the next
    // one.
    driver->onStep = [&] {
        Quaternion q = Quaternion::Euler(euler);
        ac->transform()->SetRotation(q);
        rb->SetRotation(q);
        rb->SetVelocity({0, 0, 0});
        ac->Move(0, 0, 0, 0, false);
    };
    Steps(1);
    float roll = ac->RollAngle, pitch = ac->PitchAngle;
    EXPECT_NEAR(std::fabs(roll), kRoll30, 1e-3f);
    EXPECT_GT(std::fabs(pitch), 0.1f);
    // With the nose straight up or down the heading has no level part to measure roll and pitch
    // against. The comparison is exact because the old angles must be left untouched, not worked
    // out again.
    for (float x : {-90.0f, 90.0f})
    {
        euler = {x, 0, 0};
        Steps(1);
        EXPECT_EQ(ac->RollAngle, roll) << "nose at " << x;
        EXPECT_EQ(ac->PitchAngle, pitch) << "nose at " << x;
    }
}

TEST_F(FlightModel, AtRestTheControlsHaveNoAuthorityButTheEnginePushes)
{
    AeroplaneController* ac = MakeAircraft({0, 500, 0}, false, 1, 0, 0);
    Rigidbody* rb = ac->GetComponent<Rigidbody>();
    StepDriver* driver = ac->gameObject()->AddComponent<StepDriver>();
    // Full deflection on every axis, so a missing turn can't be put down to a small input. One
    // step is enough: after it the thrust has given the aircraft some speed.
    driver->onStep = [&] { ac->Move(1, 1, 1, 1, false); };
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 0, 1e-5f);
    EXPECT_GT(rb->velocity().z, 0) << "thrust along the nose";
    EXPECT_GT(ac->EnginePower, 0);
}

TEST_F(FlightModel, AnImmobilisedAircraftDrivesItsThrottleDown)
{
    AeroplaneController* ac = MakeAircraft();
    StepDriver* driver = ac->gameObject()->AddComponent<StepDriver>();
    // Keeps asking for full throttle, yet once immobilised the input reads -0.5, so the throttle
    // falls by 0.5 * 0.02 * 0.3 = 0.003 a step.
    driver->onStep = [&] { ac->Move(0, 0, 0, 1, false); };
    Steps(1);
    ac->Immobilize();
    EXPECT_TRUE(ac->GetComponent<Rigidbody>()->isKinematic());
    float before = ac->Throttle;
    Steps(1);
    EXPECT_FLOAT_EQ(ac->ThrottleInput, -0.5f);
    EXPECT_NEAR(ac->Throttle, before - 0.5f * kDt * 0.3f, 1e-6f);
    ac->Mobilize();
    EXPECT_FALSE(ac->m_Immobilized);
    EXPECT_FALSE(ac->GetComponent<Rigidbody>()->isKinematic());
}

// Unlike Immobilize, this pair holds the body with constraints and leaves it non-kinematic, though
// both set the same m_Immobilized flag.
TEST_F(FlightModel, LoopTheLoopFreezeUsesConstraints)
{
    AeroplaneController* ac = MakeAircraft();
    Steps(1);
    Rigidbody* rb = ac->GetComponent<Rigidbody>();
    ac->ImmobilizeLTL();
    EXPECT_TRUE(ac->m_Immobilized);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(rb->isKinematic());
    ac->MobilizeLTL();
    EXPECT_FALSE(ac->m_Immobilized);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::None);
    // Set by hand, so that the check after it tests Reset alone.
    ac->m_Immobilized = true;
    ac->Reset();
    EXPECT_FALSE(ac->m_Immobilized);
}
} // namespace sky::test
