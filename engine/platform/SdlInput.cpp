/*
 * Translates SDL events into calls on InputFeed, so that the input code sees the engine's own
 * keys, buttons and drawable pixels. Feed takes one event at a time; the small functions before it
 * map scancodes, controller buttons and stick values, and what has no mapping is dropped. One game
 * controller is held at a time: Open takes it, its removal frees it, and OpenControllers then
 * looks for another. Touches get integer ids from a counter, and m_Fingers remembers which id
 * belongs to which SDL finger until it lifts.
 */
#include "engine/platform/detail/SdlInput.h"

#include <algorithm>

#include "engine/input/InputFeed.h"

namespace sky::platform
{
namespace
{
// Works from the scancode, the key's physical position, so the result does not change with the
// keyboard layout. Key::None means the key has no mapping.
Key KeyFor(SDL_Scancode sc)
{
    // The range cases need Key's letters, digits, F-keys and keypad digits to run in the same
    // unbroken order as SDL's: scancode C is two past A, so it becomes Key::A + 2.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc)
    {
    // SDL puts 0 after 9, in the main row and on the keypad alike, so neither zero fits the ranges
    // above, which start at 1.
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_KP_0: return Key::Keypad0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_GRAVE: return Key::BackQuote;
    case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::KeypadMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return Key::KeypadDivide;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
    default: return Key::None;
    }
}

// Returns false and leaves out untouched for a button with no mapping, so callers must check the
// result before reading it.
bool ButtonFor(Uint8 controllerButton, GamepadButton& out)
{
    switch (controllerButton)
    {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    default: return false;
    }
}

// Sint16 reaches one further below zero than above: -32768 / 32767 is just under -1, and the clamp
// brings it back to -1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
} // namespace

// Takes a device index, which can change as devices come and go; later events name the controller
// by instance id, so that is what gets stored.
void SdlInput::Open(int deviceIndex)
{
    if (m_Controller || !SDL_IsGameController(deviceIndex))
        return;
    m_Controller = SDL_GameControllerOpen(deviceIndex);
    if (!m_Controller)
        return;
    m_ControllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_Controller));
    InputFeed::GamepadConnected(true);
}

void SdlInput::OpenControllers()
{
    // Stops at the first controller that opens; one that fails to open leaves m_Controller null
    // and the search goes on.
    for (int i = 0; i < SDL_NumJoysticks() && !m_Controller; ++i)
        Open(i);
}

void SdlInput::CloseAll()
{
    if (m_Controller)
        SDL_GameControllerClose(m_Controller);
    m_Controller = nullptr;
    m_ControllerId = -1;
    m_Fingers.clear();
}

// sx and sy scale mouse positions from window coordinates to drawable pixels; fingers arrive as
// fractions of the window and are multiplied by dw and dh instead.
void SdlInput::Feed(const SDL_Event& e, float sx, float sy, int dw, int dh)
{
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // Holding a key makes SDL send repeated key-down events; only the first press is passed
        // on.
        if (e.key.repeat)
            break;
        Key k = KeyFor(e.key.keysym.scancode);
        if (k == Key::None)
            break;
        if (e.type == SDL_KEYDOWN)
            InputFeed::KeyDown(k);
        else
            InputFeed::KeyUp(k);
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL can also report touches as a made-up mouse. Those events are skipped here and below,
        // because the finger cases already feed the same touch.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            InputFeed::MouseMove(static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        MouseButton b;
        if (e.button.button == SDL_BUTTON_LEFT)
            b = MouseButton::Left;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            b = MouseButton::Right;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            b = MouseButton::Middle;
        else
            break;
        // The position goes first, so that the button change is fed with the pointer already at
        // the place where it happened.
        InputFeed::MouseMove(static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
        InputFeed::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        // With a flipped scroll direction SDL reports both axes with the opposite sign;
        // multiplying by -1 turns a y of -1 back into 1.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InputFeed::MouseWheel(static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip);
        break;
    }
    case SDL_FINGERDOWN:
    {
        // Ids run from 0 to 1000000 and then start again, which keeps the counter far from
        // overflow.
        int id = m_NextFinger++;
        if (m_NextFinger > 1000000)
            m_NextFinger = 0;
        m_Fingers[e.tfinger.fingerId] = id;
        InputFeed::FingerDown(id, e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh));
        break;
    }
    case SDL_FINGERMOTION:
        // A finger whose press was not seen has no id, so its motion and its release are ignored.
        if (auto it = m_Fingers.find(e.tfinger.fingerId); it != m_Fingers.end())
            InputFeed::FingerMove(it->second, e.tfinger.x * static_cast<float>(dw),
                                  e.tfinger.y * static_cast<float>(dh));
        break;
    case SDL_FINGERUP:
        if (auto it = m_Fingers.find(e.tfinger.fingerId); it != m_Fingers.end())
        {
            // The lift may be at a new position, so that is fed before the release; the map entry
            // goes last because both calls read the id from it.
            InputFeed::FingerMove(it->second, e.tfinger.x * static_cast<float>(dw),
                                  e.tfinger.y * static_cast<float>(dh));
            InputFeed::FingerUp(it->second);
            m_Fingers.erase(it);
        }
        break;
    // Here which is a device index, as Open expects; in the other controller events it is an
    // instance id.
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (m_Controller && e.cdevice.which == m_ControllerId)
        {
            SDL_GameControllerClose(m_Controller);
            m_Controller = nullptr;
            m_ControllerId = -1;
            // The loss is reported before the search, so that a replacement controller's
            // GamepadConnected(true) comes last and stands.
            InputFeed::GamepadConnected(false);
            OpenControllers();
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
    {
        if (e.caxis.which != m_ControllerId)
            break;
        float v = AxisValue(e.caxis.value);
        switch (e.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX: InputFeed::GamepadAxis(GamepadAxis::LeftX, v); break;
        // SDL's stick Y grows downwards; the sign is turned so that pushing up is positive.
        case SDL_CONTROLLER_AXIS_LEFTY: InputFeed::GamepadAxis(GamepadAxis::LeftY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: InputFeed::GamepadAxis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: InputFeed::GamepadAxis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            InputFeed::GamepadAxis(GamepadAxis::LeftTrigger, std::max(0.0f, v));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            InputFeed::GamepadAxis(GamepadAxis::RightTrigger, std::max(0.0f, v));
            break;
        default: break;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        GamepadButton b;
        if (e.cbutton.which == m_ControllerId && ButtonFor(e.cbutton.button, b))
            InputFeed::GamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_ENTER)
            InputFeed::MouseInWindow(true);
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
            InputFeed::MouseInWindow(false);
        break;
    default: break;
    }
}
} // namespace sky::platform
