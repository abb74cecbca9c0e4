#pragma once
// The methods that persistent calls of UIEvents (content files) may name. Each library
// registers its own at start-up, next to its component types:
//
//   UiMethods::Register<ControlsController>("OnBrake", &ControlsController::OnBrake);
//   UiMethods::Register<InputAxisScrollbar>("HandleInput", &InputAxisScrollbar::HandleInput);
//
// A registration under type T serves every component that is a T (subclasses included).
// Supported signatures: void(), void(bool), void(int), void(float), void(const std::string&).
// Built in: "SetActive" on the object (component "" or "GameObject") and "SetEnabled" on any
// component; the UI types register their own (Ui.h).

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/ui/UIEvent.h"

namespace sky::UiMethods
{
struct Call
{
    const std::string& fixed;  // the call's fixed argument text, or empty
    const UiDynamicArg& value; // the event's own value
};
// Fails with what was wrong with the argument.
using Invoker = std::function<Status(Component& target, const Call& call)>;

struct Entry
{
    std::string typeName;
    std::string method;
    bool (*accepts)(Component*) = nullptr;
    Invoker invoke;
};
void Register(Entry entry);
const Entry* Find(const std::string& typeName, const std::string& method);

// Argument conversion: the fixed text if given, else the event's value, else a default.
Status ArgBool(const Call& c, bool& out);
Status ArgInt(const Call& c, int& out);
Status ArgFloat(const Call& c, float& out);
Status ArgString(const Call& c, std::string& out);

template <class T> bool AcceptsComponent(Component* c) { return dynamic_cast<T*>(c) != nullptr; }

template <class T, class C, class R>
requires std::is_base_of_v<C, T>
void Register(const std::string& method, R (C::*fn)())
{
    Register(Entry{T::kTypeName, method, &AcceptsComponent<T>, [fn](Component& c, const Call&) {
                       (dynamic_cast<T*>(&c)->*fn)();
                       return Status();
                   }});
}
template <class T, class C, class R, class A>
requires std::is_base_of_v<C, T>
void Register(const std::string& method, R (C::*fn)(A))
{
    using Arg = std::decay_t<A>;
    Register(Entry{T::kTypeName, method, &AcceptsComponent<T>, [fn](Component& c, const Call& call) {
                       Arg value{};
                       Status error;
                       if constexpr (std::is_same_v<Arg, bool>)
                           error = ArgBool(call, value);
                       else if constexpr (std::is_same_v<Arg, int>)
                           error = ArgInt(call, value);
                       else if constexpr (std::is_same_v<Arg, float>)
                           error = ArgFloat(call, value);
                       else
                       {
                           static_assert(std::is_same_v<Arg, std::string>, "unsupported argument type");
                           error = ArgString(call, value);
                       }
                       if (error)
                           (dynamic_cast<T*>(&c)->*fn)(value);
                       return error;
                   }});
}
} // namespace sky::UiMethods
