#include "engine/platform/DeviceTilt.h"

#include <cmath>

namespace sky::DeviceTilt
{
Vector3 GravityFromOrientation(float beta, float gamma, float screenAngle)
{
    // The orientation turns the device from lying flat, screen up: about z (alpha, which
    // leaves gravity alone), then its x (beta), then its y (gamma). Gravity, (0, 0, -1) on
    // the table, seen from the device is the inverse of those turns applied to it.
    const float b = beta * Mathf::Deg2Rad, g = gamma * Mathf::Deg2Rad;
    const float dx = std::cos(b) * std::sin(g);
    const float dy = -std::sin(b);
    const float dz = -std::cos(b) * std::cos(g);
    // The screen's axes are the device's turned by the screen angle.
    const float a = screenAngle * Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {dx * c - dy * s, dx * s + dy * c, dz};
}
} // namespace sky::DeviceTilt
