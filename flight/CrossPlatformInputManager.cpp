/*
 * Keeps named axes and buttons in two process-wide maps, so that writers and readers meet only
 * through a name. Set and get calls both go through a lookup that creates a missing entry, while
 * the exists, unregister and reference calls only search. Button edges are not events but frame
 * stamps compared with the current frame count, so nothing has to be cleared between frames.
 */
#include "flight/CrossPlatformInputManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sky
{
void VirtualButton::Pressed()
{
    // A control that reports its press every frame while held must not renew the stamp, or
    // GetButtonDown would stay true for the whole hold.
    if (m_Pressed)
        return;
    m_Pressed = true;
    m_LastPressedFrame = static_cast<long long>(Time::frameCount());
}

void VirtualButton::Released()
{
    m_Pressed = false;
    m_ReleasedFrame = static_cast<long long>(Time::frameCount());
}

// Pressed in frame 100, this is true for every caller during frame 100 and false from 101. The
// initial stamp of -5 matches no frame.
bool VirtualButton::GetButtonDown() const { return m_LastPressedFrame == static_cast<long long>(Time::frameCount()); }

bool VirtualButton::GetButtonUp() const { return m_ReleasedFrame == static_cast<long long>(Time::frameCount()); }

VirtualAxis& CrossPlatformInputManager::Axis(std::string_view name)
{
    auto it = s_Axes.find(name);
    if (it != s_Axes.end())
        return *it->second;
    auto axis = std::make_unique<VirtualAxis>(std::string(name));
    // The reference is taken before the move empties the pointer; the axis itself stays at the
    // same heap address inside the map.
    VirtualAxis& ref = *axis;
    s_Axes.emplace(std::string(name), std::move(axis));
    return ref;
}

VirtualButton& CrossPlatformInputManager::Button(std::string_view name)
{
    auto it = s_Buttons.find(name);
    if (it != s_Buttons.end())
        return *it->second;
    auto button = std::make_unique<VirtualButton>(std::string(name));
    VirtualButton& ref = *button;
    s_Buttons.emplace(std::string(name), std::move(button));
    return ref;
}

float CrossPlatformInputManager::GetAxis(std::string_view name) { return Axis(name).GetValue(); }
bool CrossPlatformInputManager::GetButton(std::string_view name) { return Button(name).GetButton(); }
bool CrossPlatformInputManager::GetButtonDown(std::string_view name) { return Button(name).GetButtonDown(); }
bool CrossPlatformInputManager::GetButtonUp(std::string_view name) { return Button(name).GetButtonUp(); }
void VirtualAxis::Update(float value)
{
    // The bad value is replaced, not skipped, so an axis at 0.7 drops to 0 rather than holding its
    // last deflection.
    if (!std::isfinite(value))
    {
        if (!m_ToldNotFinite)
            Debug::LogWarning("input: axis " + m_Name + " was given a value that is not a number; it reads 0");
        m_ToldNotFinite = true;
        value = 0;
    }
    m_Value = value;
}

void CrossPlatformInputManager::SetAxis(std::string_view name, float value) { Axis(name).Update(value); }
void CrossPlatformInputManager::SetButtonDown(std::string_view name) { Button(name).Pressed(); }
void CrossPlatformInputManager::SetButtonUp(std::string_view name) { Button(name).Released(); }
bool CrossPlatformInputManager::AxisExists(std::string_view name) { return s_Axes.find(name) != s_Axes.end(); }
bool CrossPlatformInputManager::ButtonExists(std::string_view name) { return s_Buttons.find(name) != s_Buttons.end(); }

void CrossPlatformInputManager::RegisterVirtualAxis(std::unique_ptr<VirtualAxis> axis)
{
    if (!axis)
        return;
    // A plain read or write also creates the name, so registering after either is refused, and the
    // object passed in is destroyed on return.
    if (AxisExists(axis->name()))
    {
        Debug::LogError("There is already a virtual axis named " + axis->name() + " registered.");
        return;
    }
    std::string key = axis->name();
    s_Axes.emplace(std::move(key), std::move(axis));
}

void CrossPlatformInputManager::RegisterVirtualButton(std::unique_ptr<VirtualButton> button)
{
    if (!button)
        return;
    if (ButtonExists(button->name()))
    {
        Debug::LogError("There is already a virtual button named " + button->name() + " registered.");
        return;
    }
    std::string key = button->name();
    s_Buttons.emplace(std::move(key), std::move(button));
}

void CrossPlatformInputManager::UnRegisterVirtualAxis(std::string_view name)
{
    auto it = s_Axes.find(name);
    if (it != s_Axes.end())
        s_Axes.erase(it);
}

void CrossPlatformInputManager::UnRegisterVirtualButton(std::string_view name)
{
    auto it = s_Buttons.find(name);
    if (it != s_Buttons.end())
        s_Buttons.erase(it);
}

VirtualAxis* CrossPlatformInputManager::VirtualAxisReference(std::string_view name)
{
    auto it = s_Axes.find(name);
    return it == s_Axes.end() ? nullptr : it->second.get();
}

// An axis created again after this starts at 0 and may log its not-finite warning once more.
void CrossPlatformInputManager::ClearAll() { s_Axes.clear(); }

void CrossPlatformInputManager::Reset()
{
    s_Axes.clear();
    s_Buttons.clear();
    s_MouseX = s_MouseY = s_MouseZ = 0;
}
} // namespace sky
