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
#include <memory>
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
        Push(std::move(h));
    }
    template <class T> void Remove(T* owner, void (T::*method)(Args...)) { RemoveKey(MakeKey(owner, method)); }

    void Add(void (*fn)(Args...))
    {
        Handler h;
        h.key = MakeKey(nullptr, fn);
        h.fn = fn;
        Push(std::move(h));
    }
    void Remove(void (*fn)(Args...)) { RemoveKey(MakeKey(nullptr, fn)); }

    // Any callable, removed later with the same key (usually the subscriber's address).
    void Add(const void* key, std::function<void(Args...)> fn)
    {
        Handler h;
        h.key = MakeKey(key, 0);
        h.fn = std::move(fn);
        Push(std::move(h));
    }
    void Remove(const void* key) { RemoveKey(MakeKey(key, 0)); }

    bool HasSubscribers() const { return m_Handlers && !m_Handlers->empty(); }
    size_t SubscriberCount() const { return m_Handlers ? m_Handlers->size() : 0; }
    void Clear() { m_Handlers.reset(); }

    void Invoke(Args... args) const
    {
        // The list is replaced, never changed, when handlers come and go, so holding it is
        // the snapshot (and a raise allocates nothing).
        std::shared_ptr<const std::vector<Handler>> snapshot = m_Handlers;
        if (!snapshot)
            return;
        for (const Handler& h : *snapshot)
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
    void Push(Handler h)
    {
        auto next =
            m_Handlers ? std::make_shared<std::vector<Handler>>(*m_Handlers) : std::make_shared<std::vector<Handler>>();
        next->push_back(std::move(h));
        m_Handlers = std::move(next);
    }
    void RemoveKey(const Key& k)
    {
        if (!m_Handlers)
            return;
        // Like removing a delegate: the most recently added match goes.
        for (size_t i = m_Handlers->size(); i-- > 0;)
            if ((*m_Handlers)[i].key == k)
            {
                auto next = std::make_shared<std::vector<Handler>>(*m_Handlers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                m_Handlers = next->empty() ? nullptr : std::move(next);
                return;
            }
    }
    std::shared_ptr<const std::vector<Handler>> m_Handlers;
};
} // namespace sky
