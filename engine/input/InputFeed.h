#pragma once
// The way input gets in: the platform layer (desktop window, headless runner, later the
// browser) and scripted input (tests, scenarios, the autopilot) call these. Nothing here is
// kept beyond the state Input.h reports.
//
// Each frame: BeginFrame() once, before the frame's events (the platform does this first
// thing in its PollInput), then any number of the calls below in the order things happened.
// Systems that feed scripted input register after the platform and before the UI, so the UI
// sees their pointer changes in the same frame.
//
// Positions given here are window pixels with the origin at the TOP-left and y downwards, as
// window systems report them, in the same pixel units as WindowSize (drawable pixels, so
// scale logical coordinates on high-density displays). Input.h reports them flipped to y up.
// Mouse events that the window system synthesises from touches must not be fed: fingers are
// fed as fingers.

#include "engine/input/Keys.h"
#include "engine/math/Vector.h"

namespace sky::InputFeed
{
// Starts a new input frame: clears this-frame flags, deltas and the wheel, moves touches
// from Began/Moved to Stationary and drops those that ended.
void BeginFrame();

void KeyDown(Key key);
void KeyUp(Key key);

void MouseMove(float x, float y);
void MouseButton(MouseButton button, bool down);
// Wheel steps this frame (y positive away from the player).
void MouseWheel(float dx, float dy);
// The mouse left the window or came back (mousePresent).
void MouseInWindow(bool inside);

// Fingers: ids are any ints the platform keeps stable while the finger is down (not -1).
void FingerDown(int id, float x, float y);
void FingerMove(int id, float x, float y);
void FingerUp(int id);
// A finger taken away by the system (a call, a gesture): ends it without a click.
void FingerCancel(int id);

void GamepadConnected(bool connected);
// Sticks -1..1 with y positive UP (negate what SDL reports); triggers 0..1.
void GamepadAxis(GamepadAxis axis, float value);
void GamepadButton(GamepadButton button, bool down);

void WindowSize(int width, int height);
// A real accelerometer reading in g (see Input::acceleration for the frame); from then on
// the desktop emulation is off.
void Acceleration(const Vector3& g);
} // namespace sky::InputFeed
