/*
 * Holds the state of keyboard, mouse, touch, gamepad and tilt for one frame at a time. The
 * InputFeed functions write platform events into a single shared State, and the Input functions
 * answer queries from it. BeginFrame has to run before a frame's events are fed, since it wipes
 * the one-frame edges and deltas and advances touch phases. Window positions arrive y-down and are
 * stored y-up. The first finger also drives a simulated left mouse button, kept apart from the
 * real mouse and merged only when queried.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"

namespace sky
{
namespace
{
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kMouseButtons = static_cast<size_t>(MouseButton::Count);
constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(GamepadAxis::Count);
constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;

// Level and edges of one button. A press and release within one frame leaves held false but both
// down and up true, so a quick tap is still seen. A repeated press while held raises no new edge.
struct Buttons
{
    bool held = false, down = false, up = false;
    void Press()
    {
        if (!held)
            down = true;
        held = true;
    }
    void Release()
    {
        if (held)
            up = true;
        held = false;
    }
    // Clears only the edges; held lasts until a Release.
    void NewFrame() { down = up = false; }
};

struct FingerState
{
    Touch touch;
    // Lifted in the frame it went down: it reads Began now and Ended next frame, so a quick
    // tap is never invisible to code that polls phases.
    bool endPending = false;
    // The same delay for a touch that was cancelled in the frame it began.
    bool cancelPending = false;
};

struct State
{
    std::array<Buttons, kKeys> keys{};
    bool anyKeyDown = false;

    std::array<Buttons, kMouseButtons> mouse{};
    Vector2 mousePos;
    // False until the first position report, so that report does not produce a large false delta.
    bool mouseKnown = false;
    Vector2 mouseDelta;
    Vector2 scroll;
    bool mousePresent = false; // until a mouse reports a position
    bool simulateMouse = true;

    // The first finger standing in for the left mouse button.
    struct
    {
        bool held = false, down = false, up = false;
        int id = 0;
        Vector2 pos, delta;
        bool drivesPosition = false; // a finger moved the simulated mouse last
    } sim;

    std::vector<FingerState> fingers;
    // Kept as a member so Input::touches can return a reference. Any change to fingers has to set
    // touchesDirty, or callers read stale touches.
    std::vector<Touch> touches; // rebuilt from fingers when they change
    bool touchesDirty = true;
    bool touchSeen = false;

    bool padConnected = false;
    std::array<Buttons, kPadButtons> pad{};
    std::array<float, kPadAxes> padAxes{};

    int width = kDefaultWidth, height = kDefaultHeight;

    bool realAccelerometer = false;
    Vector3 accel{0, -1, 0};
    TiltEmulation tilt;
    float keyRoll = 0, keyPitch = 0; // degrees, ramped by the tilt keys

    // Pointer events of this frame in order of arrival. The mouse uses id -1 and fingers use their
    // own ids.
    std::vector<PointerInput> pointerEvents;
    std::vector<Input::HeldPointer> held;
    // Names GetAxis has already warned about. The transparent comparator allows a lookup by
    // string_view without building a string.
    std::set<std::string, std::less<>> unknownAxes;
};

// A local static is built on first use, so the state is ready however early a caller reaches it.
State& S()
{
    static State s;
    return s;
}

// In a window 1080 high, y = 100 from the top becomes 980 from the bottom. The result depends on
// the current height, which is why WindowSize shifts stored positions.
Vector2 FromWindow(float x, float y) { return {x, static_cast<float>(S().height) - y}; }

// Also finds fingers that have ended but are not yet removed, so callers check IsLive as well. The
// pointer goes stale once fingers grows or is erased from.
FingerState* FindFinger(int id)
{
    for (FingerState& f : S().fingers)
        if (f.touch.fingerId == id)
            return &f;
    return nullptr;
}

// A finger with a pending end still reads Began but is already up, so it counts as not live and
// takes no further moves or ups.
bool IsLive(const FingerState& f)
{
    return !f.endPending && !f.cancelPending && f.touch.phase != TouchPhase::Ended &&
           f.touch.phase != TouchPhase::Canceled;
}

// Returns the target itself once within one step, so the value never overshoots or jitters around
// it.
float MoveTowards(float v, float target, float step)
{
    if (std::abs(target - v) <= step)
        return target;
    return v + (target > v ? step : -step);
}

Vector2 LeftStick()
{
    State& s = S();
    Vector2 v(s.padAxes[static_cast<size_t>(GamepadAxis::LeftX)], s.padAxes[static_cast<size_t>(GamepadAxis::LeftY)]);
    float m = v.Magnitude();
    float dz = s.tilt.stickDeadZone;
    // Returning at or below the dead zone also keeps a centred stick from reaching the division by
    // its zero length.
    if (!s.padConnected || m <= dz)
        return {};
    // Rescale so the stick still reaches full deflection just outside the dead zone.
    float k = std::min(1.0f, (m - dz) / (1.0f - dz)) / m;
    // With a dead zone of 0.2, a deflection of 0.6 gives (0.4 / 0.8) / 0.6, about 0.83, and so a
    // result of length 0.5. The cap holds the length to 1 even for corner positions, without
    // changing the direction.
    return v * k;
}

void EndFinger(FingerState& f, bool cancel)
{
    State& s = S();
    // A finger that began this frame keeps Began and only notes its end; BeginFrame turns that
    // into Ended or Canceled.
    if (f.touch.phase == TouchPhase::Began)
        (cancel ? f.cancelPending : f.endPending) = true;
    else
        f.touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    s.touchesDirty = true;
    // The simulated button is released at once, even when the phase change waits, because its down
    // and up edges can share a frame. Other fingers still touching do not take it over.
    if (s.sim.held && s.sim.id == f.touch.fingerId)
    {
        s.sim.held = false;
        s.sim.up = true;
    }
}
} // namespace

namespace InputFeed
{
void BeginFrame()
{
    State& s = S();
    for (Buttons& b : s.keys)
        b.NewFrame();
    s.anyKeyDown = false;
    for (Buttons& b : s.mouse)
        b.NewFrame();
    for (Buttons& b : s.pad)
        b.NewFrame();
    s.mouseDelta = {};
    s.scroll = {};
    s.sim.down = s.sim.up = false;
    s.sim.delta = {};
    s.pointerEvents.clear();

    // Fingers that ended have now been readable for a full frame. This must come before the loop
    // below: erasing after it would drop a pending end before anyone could read it. A tap thus
    // reads Began, then Ended, then is gone.
    std::erase_if(s.fingers, [](const FingerState& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (FingerState& f : s.fingers)
    {
        f.touch.deltaPosition = {};
        if (f.endPending || f.cancelPending)
        {
            f.touch.phase = f.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            f.endPending = f.cancelPending = false;
        }
        else
            f.touch.phase = TouchPhase::Stationary;
    }
    s.touchesDirty = true;

    // Tilt keys ease the emulated device over and back, as a hand would.
    float dt = Time::unscaledDeltaTime();
    const TiltEmulation& t = s.tilt;
    auto held = [&](Key k) { return k != Key::None && s.keys[static_cast<size_t>(k)].held; };
    // Holding both opposite keys cancels out to a target of 0, as does holding neither.
    float rollTarget = (held(t.rollRight) ? t.maxAngle : 0.0f) - (held(t.rollLeft) ? t.maxAngle : 0.0f);
    float pitchTarget = (held(t.pitchUp) ? t.maxAngle : 0.0f) - (held(t.pitchDown) ? t.maxAngle : 0.0f);
    // keyRate is in degrees per second: at 90 and a dt of 0.02 the roll moves by up to 1.8 degrees
    // a frame. Unscaled time keeps this going while the game's time is stopped.
    s.keyRoll = MoveTowards(s.keyRoll, rollTarget, t.keyRate * dt);
    s.keyPitch = MoveTowards(s.keyPitch, pitchTarget, t.keyRate * dt);
}

// Platform key repeats arrive while the key is held, and so set neither anyKeyDown nor a new down
// edge.
void KeyDown(Key key)
{
    size_t i = static_cast<size_t>(key);
    if (key == Key::None || i >= kKeys)
        return;
    State& s = S();
    if (!s.keys[i].held)
        s.anyKeyDown = true;
    s.keys[i].Press();
}

void KeyUp(Key key)
{
    size_t i = static_cast<size_t>(key);
    if (key == Key::None || i >= kKeys)
        return;
    S().keys[i].Release();
}

void MouseMove(float x, float y)
{
    State& s = S();
    Vector2 p = FromWindow(x, y);
    // The first report only says where the pointer is; it is not a movement.
    if (s.mouseKnown)
        s.mouseDelta += p - s.mousePos;
    s.mouseKnown = true;
    s.mousePos = p;
    // A real movement takes mousePosition back from the finger that last drove it.
    s.sim.drivesPosition = false;
    s.mousePresent = true;
    // Moves become pointer events only during a left-button drag; plain hovering is not recorded.
    if (s.mouse[0].held)
        s.pointerEvents.push_back({-1, PointerInput::Type::Move, p});
}

// The parameter type needs the sky:: prefix because this function's name hides the enum here.
void MouseButton(sky::MouseButton button, bool down)
{
    size_t i = static_cast<size_t>(button);
    if (i >= kMouseButtons)
        return;
    State& s = S();
    bool was = s.mouse[i].held;
    if (down)
        s.mouse[i].Press();
    else
        s.mouse[i].Release();
    // Only a real change of the left button makes an event, placed at the last reported position.
    // Other buttons are visible through the polling functions alone.
    if (i == 0 && was != down)
        s.pointerEvents.push_back({-1, down ? PointerInput::Type::Down : PointerInput::Type::Up, s.mousePos});
}

// Adds up, so several wheel events in one frame all count.
void MouseWheel(float dx, float dy) { S().scroll += Vector2(dx, dy); }

void MouseInWindow(bool inside) { S().mousePresent = inside; }

void FingerDown(int id, float x, float y)
{
    State& s = S();
    Vector2 p = FromWindow(x, y);
    FingerState* f = FindFinger(id);
    if (f && IsLive(*f))
    {
        // A second down without an up: the platform lost the up; keep the finger going.
        FingerMove(id, x, y);
        return;
    }
    // An ended finger with the same id is overwritten in place, which keeps ids unique in the
    // list.
    if (!f)
    {
        s.fingers.emplace_back();
        f = &s.fingers.back();
    }
    *f = FingerState{};
    f->touch.fingerId = id;
    f->touch.position = p;
    f->touch.phase = TouchPhase::Began;
    s.touchesDirty = true;
    s.touchSeen = true;
    s.pointerEvents.push_back({id, PointerInput::Type::Down, p});
    // Only a finger that lands while none is simulating becomes the mouse; later ones leave it
    // alone.
    if (!s.sim.held)
    {
        s.sim.held = true;
        s.sim.down = true;
        s.sim.id = id;
        s.sim.delta += p - s.sim.pos;
        s.sim.pos = p;
        s.sim.drivesPosition = true;
    }
}

void FingerMove(int id, float x, float y)
{
    State& s = S();
    FingerState* f = FindFinger(id);
    if (!f || !IsLive(*f))
        return;
    Vector2 p = FromWindow(x, y);
    // A report without movement must not turn a Stationary touch into Moved or create an event.
    if (p == f->touch.position)
        return;
    // Deltas add up over the frame: moves of 3 and 4 pixels along x read as 7.
    f->touch.deltaPosition += p - f->touch.position;
    f->touch.position = p;
    // Began is kept for its whole frame even if the finger moves, so the start of a touch is not
    // lost to polling code.
    if (f->touch.phase != TouchPhase::Began)
        f->touch.phase = TouchPhase::Moved;
    s.touchesDirty = true;
    s.pointerEvents.push_back({id, PointerInput::Type::Move, p});
    if (s.sim.held && s.sim.id == id)
    {
        s.sim.delta += p - s.sim.pos;
        s.sim.pos = p;
        s.sim.drivesPosition = true;
    }
}

void FingerUp(int id)
{
    FingerState* f = FindFinger(id);
    if (!f || !IsLive(*f))
        return;
    // The event is recorded now even if the phase changes only next frame, so pointerEvents keeps
    // the true order. It uses the last known position, as an up carries none.
    S().pointerEvents.push_back({id, PointerInput::Type::Up, f->touch.position});
    EndFinger(*f, false);
}

// Like FingerUp, but reported as Cancel so listeners can tell an interrupted touch from a lifted
// one.
void FingerCancel(int id)
{
    FingerState* f = FindFinger(id);
    if (!f || !IsLive(*f))
        return;
    S().pointerEvents.push_back({id, PointerInput::Type::Cancel, f->touch.position});
    EndFinger(*f, true);
}

void GamepadConnected(bool connected)
{
    State& s = S();
    s.padConnected = connected;
    // Releasing the buttons gives those still held an up edge, and zeroed axes keep a stick from
    // staying deflected after the pad is gone.
    if (!connected)
    {
        for (Buttons& b : s.pad)
            b.Release();
        s.padAxes.fill(0.0f);
    }
}

void GamepadAxis(sky::GamepadAxis axis, float value)
{
    size_t i = static_cast<size_t>(axis);
    if (i >= kPadAxes)
        return;
    // Triggers range from 0 to 1, the other axes from -1 to 1; values beyond that are clamped.
    bool trigger = axis == sky::GamepadAxis::LeftTrigger || axis == sky::GamepadAxis::RightTrigger;
    S().padAxes[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    // Any axis or button report marks the pad as connected, even if no connect event came first.
    S().padConnected = true;
}

void GamepadButton(sky::GamepadButton button, bool down)
{
    size_t i = static_cast<size_t>(button);
    if (i >= kPadButtons)
        return;
    State& s = S();
    s.padConnected = true;
    if (down)
        s.pad[i].Press();
    else
        s.pad[i].Release();
}

void WindowSize(int width, int height)
{
    State& s = S();
    // Keeps both sizes at 1 or more, so code dividing by them does not meet zero.
    width = std::max(1, width);
    height = std::max(1, height);
    // Positions are kept y-up, so a height change moves them to stay under the same pixels.
    float dy = static_cast<float>(height - s.height);
    // Going from 1080 to 720 high, dy is -360 and a stored y of 980 becomes 620, still 100 pixels
    // below the top.
    s.mousePos.y += dy;
    s.sim.pos.y += dy;
    for (FingerState& f : s.fingers)
        f.touch.position.y += dy;
    s.touchesDirty = true;
    s.width = width;
    s.height = height;
}

// From the first real reading on, acceleration() ignores the tilt emulation.
void Acceleration(const Vector3& g)
{
    State& s = S();
    s.realAccelerometer = true;
    s.accel = g;
}
} // namespace InputFeed

namespace Input
{
// An out-of-range key reads as not held. The same bound guards the other key and gamepad queries.
bool GetKey(Key key)
{
    size_t i = static_cast<size_t>(key);
    return i < kKeys && S().keys[i].held;
}
bool GetKeyDown(Key key)
{
    size_t i = static_cast<size_t>(key);
    return i < kKeys && S().keys[i].down;
}
bool GetKeyUp(Key key)
{
    size_t i = static_cast<size_t>(key);
    return i < kKeys && S().keys[i].up;
}
// Looks at the keyboard only; mouse and gamepad buttons do not count.
bool anyKey()
{
    for (const Buttons& b : S().keys)
        if (b.held)
            return true;
    return false;
}
bool anyKeyDown() { return S().anyKeyDown; }

// Button 0 also answers for the simulating finger while that option is on. The down and up queries
// below merge the two sources the same way.
bool GetMouseButton(int button)
{
    State& s = S();
    if (button < 0 || button >= static_cast<int>(kMouseButtons))
        return false;
    return s.mouse[button].held || (button == 0 && s.simulateMouse && s.sim.held);
}
bool GetMouseButtonDown(int button)
{
    State& s = S();
    if (button < 0 || button >= static_cast<int>(kMouseButtons))
        return false;
    return s.mouse[button].down || (button == 0 && s.simulateMouse && s.sim.down);
}
bool GetMouseButtonUp(int button)
{
    State& s = S();
    if (button < 0 || button >= static_cast<int>(kMouseButtons))
        return false;
    return s.mouse[button].up || (button == 0 && s.simulateMouse && s.sim.up);
}
Vector2 mousePosition()
{
    State& s = S();
    // Whichever moved last wins, the real mouse or the simulating finger.
    return s.simulateMouse && s.sim.drivesPosition ? s.sim.pos : s.mousePos;
}
Vector2 realMousePosition() { return S().mousePos; }
Vector2 mouseDelta()
{
    State& s = S();
    return s.mouseDelta + (s.simulateMouse ? s.sim.delta : Vector2());
}
Vector2 mouseScrollDelta() { return S().scroll; }
bool mousePresent() { return S().mousePresent; }
bool simulateMouseWithTouches() { return S().simulateMouse; }
void SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

// Rebuilt only when a finger changed since the last call. The reference always names the same
// vector, so its contents change with later input; copy it to keep a frame's touches.
const std::vector<Touch>& touches()
{
    State& s = S();
    if (s.touchesDirty)
    {
        s.touches.clear();
        for (const FingerState& f : s.fingers)
            s.touches.push_back(f.touch);
        s.touchesDirty = false;
    }
    return s.touches;
}
int touchCount() { return static_cast<int>(touches().size()); }
Touch GetTouch(int index)
{
    const std::vector<Touch>& t = touches();
    // An index out of range yields a default Touch, so it is worth checking touchCount first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
// Becomes true with the first finger that lands, not from a query of the hardware.
bool touchSupported() { return S().touchSeen; }

bool gamepadConnected() { return S().padConnected; }
bool GetGamepadButton(GamepadButton button)
{
    size_t i = static_cast<size_t>(button);
    return i < kPadButtons && S().pad[i].held;
}
bool GetGamepadButtonDown(GamepadButton button)
{
    size_t i = static_cast<size_t>(button);
    return i < kPadButtons && S().pad[i].down;
}
bool GetGamepadButtonUp(GamepadButton button)
{
    size_t i = static_cast<size_t>(button);
    return i < kPadButtons && S().pad[i].up;
}
float GetGamepadAxis(GamepadAxis axis)
{
    size_t i = static_cast<size_t>(axis);
    return i < kPadAxes ? S().padAxes[i] : 0.0f;
}

Vector3 acceleration()
{
    State& s = S();
    if (s.realAccelerometer || !s.tilt.enabled)
        return s.accel;
    Vector2 stick = LeftStick();
    float limit = s.tilt.maxAngle;
    // Keys and stick add up but together stay within maxAngle: with a limit of 30, keys at 20 plus
    // a half-deflected stick give 35, clamped to 30. At rest both angles are 0 and the result is
    // (0, -1, 0).
    float roll = std::clamp(s.keyRoll + stick.x * limit, -limit, limit) * Mathf::Deg2Rad;
    float pitch = std::clamp(s.keyPitch + stick.y * limit, -limit, limit) * Mathf::Deg2Rad;
    // Held upright, turned by `roll` in the screen plane and tipped by `pitch` about its
    // horizontal axis: the tilt angles read back with atan2 are the angles put in.
    return {std::sin(roll) * std::cos(pitch), -std::cos(roll) * std::cos(pitch), std::sin(pitch)};
}
bool accelerometerPresent() { return S().realAccelerometer; }
bool tiltAvailable() { return S().realAccelerometer || S().tilt.enabled; }
const TiltEmulation& tiltEmulation() { return S().tilt; }
void SetTiltEmulation(const TiltEmulation& emulation) { S().tilt = emulation; }

// Values are raw, with no smoothing over time. Names are matched exactly, including case.
float GetAxis(std::string_view name)
{
    State& s = S();
    auto key = [&](Key k) { return s.keys[static_cast<size_t>(k)].held ? 1.0f : 0.0f; };
    if (name == "Horizontal")
    {
        // Two keys for one direction count once, so D with the right arrow is still 1, and
        // opposite directions cancel to 0. The stick is then added and the sum clamped.
        float v =
            std::min(1.0f, key(Key::RightArrow) + key(Key::D)) - std::min(1.0f, key(Key::LeftArrow) + key(Key::A));
        return std::clamp(v + LeftStick().x, -1.0f, 1.0f);
    }
    if (name == "Vertical")
    {
        float v = std::min(1.0f, key(Key::UpArrow) + key(Key::W)) - std::min(1.0f, key(Key::DownArrow) + key(Key::S));
        return std::clamp(v + LeftStick().y, -1.0f, 1.0f);
    }
    if (name == "Mouse X")
        return mouseDelta().x * 0.1f;
    if (name == "Mouse Y")
        return mouseDelta().y * 0.1f;
    if (name == "Mouse ScrollWheel")
        return s.scroll.y * 0.1f;
    // Each unknown name is logged once, since this is typically polled every frame.
    if (s.unknownAxes.find(name) == s.unknownAxes.end())
    {
        s.unknownAxes.emplace(name);
        Debug::LogWarning("Input::GetAxis: no axis named \"" + std::string(name) +
                          "\" (known: Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel)");
    }
    return 0.0f;
}

int screenWidth() { return S().width; }
int screenHeight() { return S().height; }

const std::vector<PointerInput>& FramePointerEvents() { return S().pointerEvents; }

// Lists the real left button and live fingers. The simulated mouse is left out, as its finger is
// already in the list. The returned vector is refilled on each call.
const std::vector<HeldPointer>& HeldPointers()
{
    State& s = S();
    s.held.clear();
    if (s.mouse[0].held)
        s.held.push_back({-1, s.mousePos});
    for (const FingerState& f : s.fingers)
        if (IsLive(f))
            s.held.push_back({f.touch.fingerId, f.touch.position});
    return s.held;
}

void Reset()
{
    TiltEmulation keep;
    S() = State{};
    S().tilt = keep;
}
} // namespace Input
} // namespace sky
