#pragma once
// The registry of named virtual axes and buttons between the controls and the pilot input.
//
// Lifecycle: process-wide and static. On-screen controls, desktop controls and scripted input
// write values; the aircraft's pilot input reads them once per physics step. Reading a name
// that nothing has written creates it at 0 / released. ClearAll empties the axes (buttons
// stay). Pointers returned by VirtualAxisReference stay valid until the axis is unregistered
// or ClearAll runs: do not keep them across frames.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sky
{
class VirtualAxis
{
public:
    explicit VirtualAxis(std::string name) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }
    float GetValue() const { return m_Value; }
    // A value that is not a number (NaN, infinity) is taken as 0, and said once per axis: the
    // aircraft must never fly on one.
    void Update(float value);

private:
    std::string m_Name;
    float m_Value = 0;
    bool m_ToldNotFinite = false;
};

class VirtualButton
{
public:
    explicit VirtualButton(std::string name) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }
    void Pressed();
    void Released();
    bool GetButton() const { return m_Pressed; }
    // Pressed during the current frame.
    bool GetButtonDown() const;
    bool GetButtonUp() const;

private:
    std::string m_Name;
    bool m_Pressed = false;
    long long m_LastPressedFrame = -5;
    long long m_ReleasedFrame = -5;
};

class CrossPlatformInputManager
{
public:
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
    static void SetAxisPositive(std::string_view name) { SetAxis(name, 1.0f); }
    static void SetAxisNegative(std::string_view name) { SetAxis(name, -1.0f); }
    static void SetAxisZero(std::string_view name) { SetAxis(name, 0.0f); }
    static bool AxisExists(std::string_view name);
    static bool ButtonExists(std::string_view name);
    // Registering a name twice keeps the first and logs an error, as two controls fighting
    // over one axis is a content mistake.
    static void RegisterVirtualAxis(std::unique_ptr<VirtualAxis> axis);
    static void RegisterVirtualButton(std::unique_ptr<VirtualButton> button);
    static void UnRegisterVirtualAxis(std::string_view name);
    static void UnRegisterVirtualButton(std::string_view name);
    static VirtualAxis* VirtualAxisReference(std::string_view name);
    static void ClearAll();
    // Axes and buttons both (tests and scenario runs start from nothing).
    static void Reset();

    // Virtual mouse position written by the tilt reader's mouse mappings.
    static void SetVirtualMousePositionX(float x) { s_MouseX = x; }
    static void SetVirtualMousePositionY(float y) { s_MouseY = y; }
    static void SetVirtualMousePositionZ(float z) { s_MouseZ = z; }
    static float VirtualMouseX() { return s_MouseX; }
    static float VirtualMouseY() { return s_MouseY; }
    static float VirtualMouseZ() { return s_MouseZ; }

private:
    static VirtualAxis& Axis(std::string_view name);
    static VirtualButton& Button(std::string_view name);
    static inline std::map<std::string, std::unique_ptr<VirtualAxis>, std::less<>> s_Axes;
    static inline std::map<std::string, std::unique_ptr<VirtualButton>, std::less<>> s_Buttons;
    static inline float s_MouseX = 0, s_MouseY = 0, s_MouseZ = 0;
};
} // namespace sky
