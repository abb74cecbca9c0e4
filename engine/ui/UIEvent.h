#pragma once
// UIEvent: the callbacks of a control (a button's onClick, a slider's onValueChanged).
//
// Two kinds of listener: those code adds at run time (AddListener, removed with
// RemoveListener or RemoveAllListeners, never copied), and persistent calls declared in
// content files, which name a target object, a component type, a method registered with
// UiMethods and an optional fixed argument:
//
//   "onClick": [{"target": "HUD", "component": "GamePlayUIController", "method": "RestartMission"}]
//   "onValueChanged": [{"target": "Controls", "component": "InputAxisScrollbar", "method": "HandleInput"}]
//
// A persistent call without "argument" receives the event's own value (the slider value...).
// Invoke runs the persistent calls, then a snapshot of the run-time listeners, so listeners
// may add or remove listeners while it runs.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
// The event's own value handed to a persistent call.
using UiDynamicArg = std::variant<std::monostate, bool, int, float, std::string>;

struct PersistentCall
{
    Ref<GameObject> target;
    std::string component; // type name ("Button", "GamePlayUIController"); empty or "GameObject" for the object
    std::string method;
    std::string argument; // fixed argument as text ("true", "0.5", "Tilt"); empty: the event's value
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD_NAMED(v, "target", target);
        SKY_FIELD_NAMED(v, "component", component);
        SKY_FIELD_NAMED(v, "method", method);
        SKY_FIELD_NAMED(v, "argument", argument);
    }
    // Calls the method; problems (missing target, unknown method, bad argument) go to the log.
    void Invoke(const UiDynamicArg& value) const;
};

template <class... Args> class UIEvent
{
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn)
    {
        m_Listeners.push_back({++m_NextId, std::move(fn)});
        return m_NextId;
    }
    void RemoveListener(int id)
    {
        std::erase_if(m_Listeners, [id](const Entry& e) { return e.id == id; });
    }
    // Run-time listeners only; persistent calls from content stay.
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t ListenerCount() const { return m_Listeners.size(); }

    void Invoke(Args... args) const
    {
        if (!m_Calls.empty())
        {
            UiDynamicArg value = DynamicOf(args...);
            for (const PersistentCall& c : m_Calls)
                c.Invoke(value);
        }
        if (m_Listeners.empty())
            return;
        std::vector<Entry> snapshot = m_Listeners;
        for (const Entry& e : snapshot)
            e.fn(args...);
    }

    std::vector<PersistentCall>& persistentCalls() { return m_Calls; }
    const std::vector<PersistentCall>& persistentCalls() const { return m_Calls; }

private:
    struct Entry
    {
        int id;
        Listener fn;
    };
    static UiDynamicArg DynamicOf() { return {}; }
    template <class A> static UiDynamicArg DynamicOf(const A& a)
    {
        using T = std::decay_t<A>;
        if constexpr (std::is_same_v<T, bool>)
            return a;
        else if constexpr (std::is_integral_v<T>)
            return static_cast<int>(a);
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<float>(a);
        else if constexpr (std::is_convertible_v<T, std::string>)
            return std::string(a);
        else
            return {};
    }
    template <class A, class B, class... Rest> static UiDynamicArg DynamicOf(const A&, const B&, const Rest&...)
    {
        return {};
    }

    std::vector<PersistentCall> m_Calls;
    std::vector<Entry> m_Listeners;
    int m_NextId = 0;
};

// In content an event is the list of its persistent calls.
template <class... Args> void Visit(FieldVisitor& v, const char* name, UIEvent<Args...>& event)
{
    Visit(v, name, event.persistentCalls());
}
} // namespace sky
