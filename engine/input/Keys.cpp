/*
 * Turns key, controller button and controller axis codes into text names and back, through one
 * name table per enum in which an entry's position is its enum value. Naming indexes the table
 * after a bounds check; parsing searches it from the start and casts the index found back to the
 * enum. A value inserted in the middle of an enum therefore needs its name at the same place here.
 * The returned views point at string literals, so they stay valid for the whole process.
 */
#include "engine/input/Keys.h"

#include <array>
#include <cctype>

namespace sky
{
namespace
{
// Indexed by the enum values; keep in the order of Key.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    // clang-format off
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "Comma", "Period", "Slash", "Backslash",
    "BackQuote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadEnter", "KeypadPeriod",
};
// clang-format on
static_assert(kKeyNames.back() == "KeypadPeriod", "key names out of step with Key");

// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};
// clang-format on
constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The index of the first match becomes the enum value: "space" matches kKeyNames[37], which is
// Key::Space. The caller picks what a failed search gives.
template <class E, size_t N> E FromName(const std::array<std::string_view, N>& names, std::string_view name, E none)
{
    for (size_t i = 0; i < N; ++i)
        if (SameIgnoringCase(names[i], name))
            return static_cast<E>(i);
    return none;
}
} // namespace

std::string_view KeyName(Key key)
{
    // Key::Count equals the table size, so it fails the bounds check and reads as "None" too.
    size_t i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}
Key KeyFromName(std::string_view name) { return FromName(kKeyNames, name, Key::None); }

std::string_view GamepadButtonName(GamepadButton button)
{
    size_t i = static_cast<size_t>(button);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view("None");
}
GamepadButton GamepadButtonFromName(std::string_view name)
{
    // Value 0 is the real button A, so Count marks a failed search; "None" is not in this table
    // and parses to Count as well.
    return FromName(kButtonNames, name, GamepadButton::Count);
}
std::string_view GamepadAxisName(GamepadAxis axis)
{
    size_t i = static_cast<size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view("None");
}
GamepadAxis GamepadAxisFromName(std::string_view name) { return FromName(kAxisNames, name, GamepadAxis::Count); }
} // namespace sky
