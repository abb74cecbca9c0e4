#pragma once
// Static events: a class-wide list of handlers that other behaviours add on activation and
// remove on deactivation. Raising an event without handlers does nothing. A raise calls the
// handlers of a snapshot taken when it began, so handlers may add or remove handlers (their
// own included) while it runs; a handler whose owner object has been freed is skipped.
// Handlers are removed by identity: the same object and member function, or the same free
// function, or the same key given when a callable was added.

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace sky
{
template <class... Args> class Event
{
public:
    template <class T> void Add(T* owner, void (T::*method)(Args...))
    {
        Handler h;
        h.key = MakeKey(owner, method);
        if constexpr (std::is_base_of_v<Object, T>)
            h.owner = static_cast<Object*>(owner)->Id();
        h.fn = [owner, method](Args... a) { (owner->*method)(a...); };
        m_Handlers.push_back(std::move(h));
    }
    template <class T> void Remove(T* owner, void (T::*method)(Args...)) { RemoveKey(MakeKey(owner, method)); }

    void Add(void (*fn)(Args...))
    {
        Handler h;
        h.key = MakeKey(nullptr, fn);
        h.fn = fn;
        m_Handlers.push_back(std::move(h));
    }
    void Remove(void (*fn)(Args...)) { RemoveKey(MakeKey(nullptr, fn)); }

    // Any callable, removed later with the same key (usually the subscriber's address).
    void Add(const void* key, std::function<void(Args...)> fn)
    {
        Handler h;
        h.key = MakeKey(key, 0);
        h.fn = std::move(fn);
        m_Handlers.push_back(std::move(h));
    }
    void Remove(const void* key) { RemoveKey(MakeKey(key, 0)); }

    bool HasSubscribers() const { return !m_Handlers.empty(); }
    size_t SubscriberCount() const { return m_Handlers.size(); }
    void Clear() { m_Handlers.clear(); }

    void Invoke(Args... args) const
    {
        if (m_Handlers.empty())
            return;
        std::vector<Handler> snapshot = m_Handlers;
        for (const Handler& h : snapshot)
        {
            if (h.owner && !Object::Resolve(h.owner))
                continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Key
    {
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const
        {
            return object == o.object && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    struct Handler
    {
        Key key;
        ObjectId owner;
        std::function<void(Args...)> fn;
    };
    template <class M> static Key MakeKey(const void* object, M method)
    {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key k;
        k.object = object;
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    void RemoveKey(const Key& k)
    {
        // Like removing a delegate: the most recently added match goes.
        for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
            if (it->key == k)
            {
                m_Handlers.erase(std::next(it).base());
                return;
            }
    }
    std::vector<Handler> m_Handlers;
};
} // namespace sky
