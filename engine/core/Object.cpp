/*
 * Gives each object a slot in a process-wide table and turns ids back into pointers. Construction
 * takes a freed or new slot, destruction empties it and advances its generation, and Resolve needs
 * both index and generation to match.
 */
#include "engine/core/Object.h"

#include <vector>

namespace sky
{
namespace
{
struct Slot
{
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Registry
{
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 stays empty: index 0 means none
    std::vector<uint32_t> freeList;
    size_t live = 0;
    uint64_t serial = 0;
};
Registry& R()
{
    static Registry r;
    return r;
}

ObjectId Allocate(Object* o)
{
    Registry& r = R();
    uint32_t index;
    if (!r.freeList.empty())
    {
        // The generation moved on when the slot was freed: if {3, 1} died, the new object is {3,
        // 2} and the old id resolves to null.
        index = r.freeList.back();
        r.freeList.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = o;
    ++r.live;
    return {index, r.slots[index].generation};
}
} // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : m_Name(std::move(name))
{
    m_Id = Allocate(this);
    m_Serial = ++R().serial;
}

Object::~Object()
{
    Registry& r = R();
    Slot& s = r.slots[m_Id.index];
    if (s.object == this)
    {
        s.object = nullptr;
        ++s.generation; // every handle to this object now reads as missing
        // After the counter wraps, 0 is skipped, so no issued id carries generation 0.
        if (s.generation == 0)
            s.generation = 1;
        r.freeList.push_back(m_Id.index);
        --r.live;
    }
}

Object* Object::Resolve(ObjectId id)
{
    Registry& r = R();
    if (id.index == 0 || id.index >= r.slots.size())
        return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return R().live; }
} // namespace sky
