#pragma once
// Device tilt from a browser's orientation angles, in the form engine/input reads tilt in
// (Input::acceleration): the direction of gravity in g, x to the right of the screen as the
// player sees it, y up the screen, z out of it. Flat on a table reads (0, 0, -1), held
// upright (0, -1, 0), turned like a steering wheel to the right gives positive x. No state.

#include "engine/math/Vector.h"

namespace sky::DeviceTilt
{
// beta and gamma: the browser's device orientation angles in degrees (beta turns about the
// device's x axis, -180..180; gamma about its y axis, -90..90). screenAngle: how far the
// screen's content is turned from the device's natural orientation, in degrees
// counter-clockwise (screen.orientation.angle: 90 for a phone turned with its top to the left).
Vector3 GravityFromOrientation(float beta, float gamma, float screenAngle);
} // namespace sky::DeviceTilt
