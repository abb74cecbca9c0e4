// Tilt from a browser's orientation angles: the gravity direction the flight's tilt reader
// sees for the ways a phone is held, with the screen turned or not.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/DeviceTilt.h"

using namespace sky;

TEST(DeviceTilt, GravityFollowsHowThePhoneIsHeldAndHowItsScreenIsTurned)
{
    struct Case
    {
        const char* pose;
        float beta, gamma, screenAngle;
        Vector3 expected;
    };
    const float s20 = std::sin(20 * Mathf::Deg2Rad), c20 = std::cos(20 * Mathf::Deg2Rad);
    // clang-format off
    const Case cases[] = {
        {"flat, screen up",                        0,   0,   0, {0, 0, -1}},
        {"flat, screen content turned",            0,   0,  90, {0, 0, -1}},
        {"upright in portrait",                   90,   0,   0, {0, -1, 0}},
        {"upside down, screen turned with it",   -90,   0, 180, {0, -1, 0}},
        {"landscape, top to the left",             0, -90,  90, {0, -1, 0}},
        {"landscape, top to the right",            0,  90, 270, {0, -1, 0}},
        {"portrait, steered 20 degrees right",    70,  90,   0, {s20, -c20, 0}},
        {"landscape, steered 20 degrees right",   20, -90,  90, {s20, -c20, 0}},
        {"landscape, steered 20 degrees left",   -20, -90,  90, {-s20, -c20, 0}},
        {"landscape, leaned back 30 degrees",      0, -60,  90, {0, -0.8660254f, -0.5f}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        Vector3 g = DeviceTilt::GravityFromOrientation(c.beta, c.gamma, c.screenAngle);
        EXPECT_NEAR(g.x, c.expected.x, 1e-5f) << c.pose;
        EXPECT_NEAR(g.y, c.expected.y, 1e-5f) << c.pose;
        EXPECT_NEAR(g.z, c.expected.z, 1e-5f) << c.pose;
    }
}
