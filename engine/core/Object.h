#pragma once
// Objects and handles.
//
// Every scene object and component is an Object. Objects are created by the engine
// (GameObject::Create, GameObject::AddComponent, content loading) and freed by it at the end
// of the frame in which they were destroyed. A raw pointer to an Object is only good for the
// current call; anything kept across frames is a Ref<T>: a slot index plus a generation,
// which reads as missing (null) once its target has been freed. A Ref never keeps its target
// alive.

#include "engine/core/Assert.h"
#include <cstdint>
#include <string>
#include <type_traits>

namespace sky
{
struct ObjectId
{
    uint32_t index = 0; // 0 means none
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return m_Id; }
    // Unique while the object lives; never reused within a process.
    uint64_t GetInstanceID() const { return m_Serial; }
    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // True once Destroy was called on it (it stays usable until the end of the frame).
    bool IsDestroying() const { return m_Destroying; }

    // The live object behind an id, or null.
    static Object* Resolve(ObjectId id);
    // Number of live objects (diagnostics and tests).
    static size_t LiveCount();

protected:
    Object();
    explicit Object(std::string name);

private:
    friend class World;
    ObjectId m_Id;
    uint64_t m_Serial = 0;
    std::string m_Name;
    bool m_Destroying = false;
};

// A handle to an Object of type T (or a type derived from T).
template <class T> class Ref
{
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* object) : m_Id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const
    {
        if (!m_Id)
            return nullptr;
        return static_cast<T*>(Object::Resolve(m_Id));
    }
    T* operator->() const
    {
        T* p = Get();
        (void)SKY_ASSERT(p, "use of a missing object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    ObjectId Id() const { return m_Id; }
    void Reset() { m_Id = {}; }
    // For deserialisation: caller guarantees the id names a T.
    static Ref FromId(ObjectId id)
    {
        Ref r;
        r.m_Id = id;
        return r;
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectId m_Id;
};
} // namespace sky
