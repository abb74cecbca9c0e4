/*
 * Keeps a process-wide table of callable methods, keyed by type name and method name, and runs the
 * calls that content files describe against it. An invoker taken from the table turns the call's
 * argument into the parameter type through one of the Arg functions, where fixed text takes
 * precedence over the event's value. Registration has to come before the first event that names
 * the method, because the lookup happens at each call. Failures end up in the log and are not
 * passed back to whoever raised the event.
 */
#include "engine/ui/UiMethods.h"

#include <charconv>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

namespace sky
{
namespace UiMethods
{
namespace
{
std::map<std::pair<std::string, std::string>, Entry>& Table()
{
    // Built on first use, so a registration made during static initialisation of another source
    // file still finds a constructed map.
    static std::map<std::pair<std::string, std::string>, Entry> t;
    return t;
}
} // namespace

void Register(Entry entry)
{
    // The key copies both strings before the entry is moved from. Registering the same pair again
    // replaces the earlier entry.
    auto key = std::make_pair(entry.typeName, entry.method);
    Table()[key] = std::move(entry);
}

const Entry* Find(const std::string& typeName, const std::string& method)
{
    // Map nodes stay put, so the returned pointer survives later registrations.
    auto it = Table().find({typeName, method});
    return it == Table().end() ? nullptr : &it->second;
}

Status ArgBool(const Call& c, bool& out)
{
    if (!c.fixed.empty())
    {
        if (c.fixed == "true" || c.fixed == "1")
            out = true;
        else if (c.fixed == "false" || c.fixed == "0")
            out = false;
        else
            return Fail("expected true or false as the argument, got \"" + c.fixed + "\"");
        return {};
    }
    // Without fixed text any non-zero number counts as true, while a string or empty event value
    // gives false.
    if (auto* b = std::get_if<bool>(&c.value))
        out = *b;
    else if (auto* i = std::get_if<int>(&c.value))
        out = *i != 0;
    else if (auto* f = std::get_if<float>(&c.value))
        out = *f != 0.0f;
    else
        out = false;
    return {};
}

Status ArgInt(const Call& c, int& out)
{
    if (!c.fixed.empty())
    {
        auto r = std::from_chars(c.fixed.data(), c.fixed.data() + c.fixed.size(), out);
        // The whole text must be consumed: "12" passes, but "12.5" stops at the dot and fails. By
        // then `out` may already hold 12, so use it only on success.
        if (r.ec != std::errc() || r.ptr != c.fixed.data() + c.fixed.size())
            return Fail("expected a whole number as the argument, got \"" + c.fixed + "\"");
        return {};
    }
    if (auto* i = std::get_if<int>(&c.value))
        out = *i;
    else if (auto* f = std::get_if<float>(&c.value))
        out = static_cast<int>(*f);
    else if (auto* b = std::get_if<bool>(&c.value))
        out = *b ? 1 : 0;
    else
        out = 0;
    return {};
}

Status ArgFloat(const Call& c, float& out)
{
    if (!c.fixed.empty())
    {
        char* end = nullptr;
        out = std::strtof(c.fixed.c_str(), &end);
        if (end != c.fixed.c_str() + c.fixed.size())
            return Fail("expected a number as the argument, got \"" + c.fixed + "\"");
        return {};
    }
    if (auto* f = std::get_if<float>(&c.value))
        out = *f;
    else if (auto* i = std::get_if<int>(&c.value))
        out = static_cast<float>(*i);
    else if (auto* b = std::get_if<bool>(&c.value))
        out = *b ? 1.0f : 0.0f;
    else
        out = 0.0f;
    return {};
}

Status ArgString(const Call& c, std::string& out)
{
    if (!c.fixed.empty())
        out = c.fixed;
    else if (auto* s = std::get_if<std::string>(&c.value))
        out = *s;
    else if (auto* f = std::get_if<float>(&c.value))
        out = std::to_string(*f);
    else if (auto* i = std::get_if<int>(&c.value))
        out = std::to_string(*i);
    else if (auto* b = std::get_if<bool>(&c.value))
        out = *b ? "true" : "false";
    else
        out.clear();
    return {};
}
} // namespace UiMethods

void PersistentCall::Invoke(const UiDynamicArg& value) const
{
    auto fail = [&](const std::string& why) {
        Debug::LogError("UI event call " + (component.empty() ? std::string("GameObject") : component) + "." + method +
                        ": " + why);
    };
    GameObject* go = target.Get();
    if (!go)
        return fail("its target object is missing");
    UiMethods::Call call{argument, value};
    if (component.empty() || component == "GameObject")
    {
        if (method != "SetActive")
            return fail("objects only offer SetActive");
        bool on = false;
        if (Status arg = UiMethods::ArgBool(call, on); !arg)
            return fail(arg.Error());
        go->SetActive(on);
        return;
    }
    // Registered methods are tried before the built-in SetEnabled, so a type can supply its own.
    if (const UiMethods::Entry* e = UiMethods::Find(component, method))
    {
        for (Component* c : go->Components())
            if (e->accepts(c))
            {
                // Only the first accepted component receives the call, even if it fails.
                if (Status called = e->invoke(*c, call); !called)
                    fail(called.Error());
                return;
            }
        return fail("\"" + go->GetName() + "\" has no " + component);
    }
    if (method == "SetEnabled")
    {
        for (Component* c : go->Components())
            if (component == c->TypeName())
            {
                bool on = false;
                if (Status arg = UiMethods::ArgBool(call, on); !arg)
                    return fail(arg.Error());
                c->SetEnabled(on);
                return;
            }
        return fail("\"" + go->GetName() + "\" has no " + component);
    }
    fail("no such method is registered (UiMethods::Register)");
}
} // namespace sky
