#pragma once
// Device-independent codes for keys, mouse buttons and game-controller controls. They are plain
// values with no lifecycle; the platform layer translates its own codes into these, and
// scenario files name them by the names KeyName returns ("A", "Space", "LeftArrow" ...).

#include <cstdint>
#include <string_view>

namespace sky
{
enum class Key : uint16_t
{
    None = 0,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadEnter, KeypadPeriod,
    // clang-format on
    Count
};

enum class MouseButton : uint8_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
    Count
};

// Laid out like the usual twin-stick controller: A is the bottom face button.
enum class GamepadButton : uint8_t
{
    // clang-format off
    A = 0, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    // clang-format on
    Count
};

// Sticks read -1..1 with x to the right and y UP; triggers read 0..1.
enum class GamepadAxis : uint8_t
{
    // clang-format off
    LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
    // clang-format on
    Count
};

// "A", "Alpha1", "Space", "LeftArrow", "F5" ...; "None" for out-of-range values.
std::string_view KeyName(Key key);
// The key of that name (case-insensitive), or Key::None.
Key KeyFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
// GamepadButton::Count when unknown.
GamepadButton GamepadButtonFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
// GamepadAxis::Count when unknown.
GamepadAxis GamepadAxisFromName(std::string_view name);
} // namespace sky
