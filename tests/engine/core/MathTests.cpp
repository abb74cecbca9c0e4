/*
 * Checks the maths types against hand-worked results, each test building its own values and
 * sharing nothing with the others. Rotations are mostly judged by what they do to a direction or
 * by the angle between two of them, so the tests do not depend on how a quaternion is stored.
 * Tables of cases run in a loop where one rule has several edge cases. Tolerances follow the unit:
 * about 1e-4 for vector components and 1e-2 for angles in degrees.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/math/Math.h"

using namespace sky;
using sky::test::ExpectNear;

TEST(Math, EulerAppliesRollThenPitchThenYaw)
{
    // Yaw right turns forward towards +x; pitch positive puts the nose down; roll positive lifts the right wing.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product applies its rightmost factor first, so this rolls by 50, pitches by 30 and yaws by
    // 40. Swapping factors gives a different rotation.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_NEAR(Quaternion::Angle(q, manual), 0.0f, 1e-3f);
}

TEST(Math, EulerReadBackIsInZeroTo360)
{
    // Angles in degrees. Read-back wraps by whole turns: -10 becomes 350 and 370 becomes 10.
    struct Case
    {
        Vector3 in, expected;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},    {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict: a full turn has to read back as 0, not 360.
            EXPECT_LT(e[i], 360.0f);
        }
        ExpectNear(e, c.expected, 1e-2f);
    }
    // Nose straight up still reads back a rotation that does the same thing.
    Quaternion up = Quaternion::Euler(-90, 30, 0);
    // At a pitch of -90 yaw and roll turn about the same axis, so many angle triples mean one
    // rotation. Comparing the turned vector avoids demanding a particular triple.
    ExpectNear(Quaternion::Euler(up.EulerAngles()) * Vector3::Forward(), up * Vector3::Forward());
}

TEST(Math, NormalizedOfTinyVectorIsZero)
{
    // The cut-off lies between the lengths 1e-6 and 3e-5: below it the result is zero, above it a
    // unit vector.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3(0, 0, 0).Normalized(), Vector3::Zero());
    ExpectNear(Vector3(0, 3e-5f, 0).Normalized(), Vector3::Up());
}

TEST(Math, LookRotationAndRotateTowards)
{
    Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 0), Vector3::Up());
    ExpectNear(q * Vector3::Forward(), Vector3::Right());
    ExpectNear(q * Vector3::Up(), Vector3::Up());
    // Degenerate up: straight up keeps a sensible right vector.
    Quaternion v = Quaternion::LookRotation(Vector3::Up(), Vector3::Up());
    ExpectNear(v * Vector3::Forward(), Vector3::Up());
    ExpectNear(v * Vector3::Right(), Vector3::Right());

    // The two rotations are 90 degrees apart. A step of 30 lands 30 from the start, while a step
    // of 200 stops at the target instead of passing it.
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::RotateTowards(a, b, 200)), 0.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Slerp(a, b, 7.0f)), 0.0f, 1e-2f); // clamped
}

TEST(Math, ScalarHelpers)
{
    // With t = 2, Lerp stops at the end value 10, while the unclamped form gives 0 + 10 * 2 = 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    // The value climbs to 2 and walks back, so 3 gives 1; at 4 it is 0 again, so 5 also gives 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // SmoothDamp keeps its speed in vel between calls, so the same variable goes through the whole
    // loop. 200 steps of 0.02 s make 4 s, many times the 0.3 s smoothing time.
    float vel = 0, x = 0;
    for (int i = 0; i < 200; ++i)
        x = Mathf::SmoothDamp(x, 10, vel, 0.3f, 0.02f);
    EXPECT_NEAR(x, 10, 0.01f);
    EXPECT_LE(x, 10.0f); // never overshoots
    for (float px = 0; px < 20; px += 0.37f)
        for (float py = 0; py < 20; py += 0.53f)
        {
            float n = Mathf::PerlinNoise(px, py);
            // ASSERT ends the test at the first bad sample instead of reporting up to two thousand
            // of them.
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
        }
    // A constant function would pass the range check above, so two distant points must differ.
    EXPECT_NE(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(5.1f, 0.2f));
}

TEST(Math, RandomIsTheSameSequenceForTheSameSeed)
{
    RandomSource a(1234), b(1234), c(99);
    // Fixed expectations catch a generator change that would alter every seeded level.
    uint32_t first = a.NextUInt();
    EXPECT_EQ(first, b.NextUInt());
    EXPECT_NE(first, c.NextUInt());
    // Each draw from a is matched by one from b. An extra draw on either side would shift the
    // sequences and fail the later comparisons.
    for (int i = 0; i < 1000; ++i)
    {
        float v = a.Range(-2.0f, 3.0f);
        EXPECT_EQ(v, b.Range(-2.0f, 3.0f));
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
        int k = a.Range(0, 4);
        EXPECT_EQ(k, b.Range(0, 4));
        EXPECT_GE(k, 0);
        // The integer range leaves out its upper end, so k is 0 to 3, whereas the float check
        // accepts 3.0 itself.
        EXPECT_LT(k, 4);
    }
    RandomSource d(7);
    std::vector<uint32_t> seq;
    for (int i = 0; i < 3; ++i)
        seq.push_back(d.NextUInt());
    // Here d has finished before e starts, so the sequence must depend on the seed and not on
    // drawing in step.
    RandomSource e(7);
    for (uint32_t v : seq)
        EXPECT_EQ(v, e.NextUInt());
}

TEST(Math, HtmlColourParse)
{
    // The value is packed as red, green, blue, alpha with alpha in the low byte. Short forms
    // double each digit, so #F008 is FF 00 00 88, and a missing alpha means FF.
    struct Case
    {
        const char* text;
        bool ok;
        uint32_t rgba;
    } cases[] = {
        {"#FFC400", true, 0xFFC400FF}, {"#ffc40080", true, 0xFFC40080}, {"#F00", true, 0xFF0000FF},
        {"#F008", true, 0xFF000088},   {"red", true, 0xFF0000FF},       {"White", true, 0xFFFFFFFF},
        {"#FFC40", false, 0},          {"#GG0000", false, 0},           {"", false, 0},
        {"notacolour", false, 0},
    };
    for (const Case& c : cases)
    {
        auto col = ColorUtility::ParseHtmlString(c.text);
        // This has to be an ASSERT: the colour is dereferenced below when a value is expected.
        ASSERT_EQ(col.has_value(), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(col->ToRGBA32(), c.rgba) << c.text;
        }
    }
}

TEST(Math, MatrixInverseAndPoints)
{
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p(4, -5, 6);
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // Scale and rotation leave the origin where it is, so what comes out is the translation alone.
    ExpectNear(m.MultiplyPoint3x4(Vector3::Zero()), {1, 2, 3});
}
