#pragma once
// Reading the player's input: keyboard, mouse, touch, game controller and device tilt.
//
// State lives for the whole process and is advanced once per frame: the platform layer calls
// InputFeed::BeginFrame at the start of its PollInput and then feeds that frame's events
// (InputFeed.h). "Down" and "Up" queries are true only during the frame in which the change
// was fed; "held" queries stay true until the release arrives. Everything returned by
// reference (touches(), FramePointerEvents()) is transient: valid until the next BeginFrame.
//
// Screen coordinates on this side are window pixels with the origin at the BOTTOM-left and
// y growing upwards (so dragging up is a positive y delta); the feed converts from the
// top-left pixels the window system reports.

#include <string_view>
#include <vector>

#include "engine/input/Keys.h"
#include "engine/math/Vector.h"

namespace sky
{
enum class TouchPhase : uint8_t
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int fingerId = 0;
    Vector2 position;      // screen pixels, y up
    Vector2 deltaPosition; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// One pointer change of this frame, in the order fed. The mouse's left button is pointer
// id -1, fingers use their own ids. The UI turns these into pointer events.
struct PointerInput
{
    enum class Type : uint8_t
    {
        Down,
        Move,
        Up,
        Cancel // the system took the pointer away: released without a click
    };
    int pointerId = -1;
    Type type = Type::Move;
    Vector2 position; // screen pixels, y up
};

// How keys and a controller stand in for device tilt on machines without an accelerometer.
struct TiltEmulation
{
    bool enabled = true;
    float maxAngle = 30.0f;      // degrees of tilt at full deflection
    float keyRate = 120.0f;      // degrees per second while a tilt key is held (and back to level)
    float stickDeadZone = 0.15f; // of the controller's left stick
    Key rollLeft = Key::J, rollRight = Key::L, pitchUp = Key::I, pitchDown = Key::K;
};

namespace Input
{
// Keyboard.
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool anyKey();
bool anyKeyDown();

// Mouse. With simulateMouseWithTouches on (the default) the first finger also acts as the
// left mouse button and moves mousePosition, as game code written for touch expects; the UI
// reads real mouse and finger pointers separately (FramePointerEvents), so a finger is never
// seen twice there.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();
// Where the real mouse is, never moved by fingers (the UI's hover).
Vector2 realMousePosition();
// Movement since the last frame, in pixels.
Vector2 mouseDelta();
// Wheel movement this frame (y positive away from the player).
Vector2 mouseScrollDelta();
// A mouse has reported a position and is in the window.
bool mousePresent();
bool simulateMouseWithTouches();
void SetSimulateMouseWithTouches(bool on);

// Touch.
int touchCount();
// The touch at `index` (0..touchCount()-1); a default Touch when out of range.
Touch GetTouch(int index);
const std::vector<Touch>& touches();
bool touchSupported();

// Game controller (the first connected one).
bool gamepadConnected();
bool GetGamepadButton(GamepadButton button);
bool GetGamepadButtonDown(GamepadButton button);
bool GetGamepadButtonUp(GamepadButton button);
float GetGamepadAxis(GamepadAxis axis);

// Device acceleration in g, in the device's frame: lying flat reads (0, 0, -1), held
// upright reads (0, -1, 0), turned like a steering wheel to the right gives positive x.
// Until a real accelerometer has fed a value, it is derived from the tilt keys and the
// controller's left stick (see TiltEmulation): upright (0, -1, 0) when neither is used,
// rolling right gives +x, tipping up (pitch-up key, stick up) gives +z.
Vector3 acceleration();
bool accelerometerPresent();
// Tilt can steer: a real accelerometer has reported, or keys and a controller stand in for one
// (tiltEmulation().enabled; the browser turns that off on a touch screen, which has no keys).
bool tiltAvailable();
const TiltEmulation& tiltEmulation();
void SetTiltEmulation(const TiltEmulation& emulation);

// Named axes for convenience: "Horizontal" / "Vertical" (arrow keys, A/D and W/S, left
// stick; -1..1), "Mouse X" / "Mouse Y" (pointer movement this frame x 0.1, following the
// first finger when touches simulate the mouse), "Mouse ScrollWheel" (wheel y x 0.1).
// An unknown name reads 0 and is reported once in the log.
float GetAxis(std::string_view name);

// The window's drawable size in pixels (what the UI lays out to).
int screenWidth();
int screenHeight();

// Pointer changes of this frame (mouse left button as id -1, fingers by id), in order.
const std::vector<PointerInput>& FramePointerEvents();
// Pointers held right now: the mouse (when its left button is down) and every finger.
struct HeldPointer
{
    int pointerId;
    Vector2 position;
};
const std::vector<HeldPointer>& HeldPointers();

// Back to the state of a new process: nothing held, default window size (tests).
void Reset();
} // namespace Input
} // namespace sky
