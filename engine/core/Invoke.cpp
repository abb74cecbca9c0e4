/*
 * Keeps delayed calls in one process-wide list and fires them once the scaled clock reaches their
 * due time. Cancel only marks entries, so indices stay put while a callback cancels; Run erases
 * the marked ones after its pass.
 */
#include "engine/core/Invoke.h"

#include <vector>

#include "engine/core/Time.h"

namespace sky::Invokes
{
namespace
{
struct Entry
{
    ObjectId owner;
    std::string name;
    double at;
    float rate; // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
};
std::vector<Entry>& Entries()
{
    static std::vector<Entry> v;
    return v;
}
} // namespace

void Add(ObjectId owner, const std::string& name, float delay, float rate, std::function<void()> fn)
{
    Entries().push_back(Entry{owner, name, Time::time() + delay, rate, std::move(fn)});
}

void Cancel(ObjectId owner, const std::string* name)
{
    for (Entry& e : Entries())
        if (e.owner == owner && (!name || e.name == *name))
            e.cancelled = true;
}

bool IsInvoking(ObjectId owner, const std::string* name)
{
    for (const Entry& e : Entries())
        if (!e.cancelled && e.owner == owner && (!name || e.name == *name))
            return true;
    return false;
}

void Run()
{
    auto& v = Entries();
    double now = Time::time();
    size_t count = v.size();
    // Entries added by a callback lie past count and wait for the next Run, even with zero delay.
    for (size_t i = 0; i < count; ++i)
    {
        if (v[i].cancelled || v[i].at > now)
            continue;
        if (!Object::Resolve(v[i].owner))
        {
            v[i].cancelled = true;
            continue;
        }
        // The call may add entries (reallocating v), so run a copy.
        std::function<void()> fn = v[i].fn;
        // Stepping from the due time keeps the rhythm: due at 1.0 with rate 0.5 and run at 1.2, it
        // is next due at 1.5.
        if (v[i].rate > 0.0f)
            v[i].at += v[i].rate;
        else
            v[i].cancelled = true;
        fn();
    }
    std::erase_if(v, [](const Entry& e) { return e.cancelled; });
}

void Clear() { Entries().clear(); }
} // namespace sky::Invokes
