#pragma once
// Private: the live (active and enabled) components the renderer draws, kept by the
// components themselves from OnEnable to OnDisable so that a frame never searches the world.

#include <cstdint>
#include <vector>

namespace sky::render
{
template <class T> class Registry
{
public:
    static Registry& Get()
    {
        static Registry r;
        return r;
    }
    void Add(T* t)
    {
        if (t->m_RegIndex >= 0)
            return;
        t->m_RegIndex = static_cast<int>(m_Items.size());
        m_Items.push_back(t);
        ++m_Version;
    }
    void Remove(T* t)
    {
        int i = t->m_RegIndex;
        if (i < 0)
            return;
        T* last = m_Items.back();
        m_Items[static_cast<size_t>(i)] = last;
        last->m_RegIndex = i;
        m_Items.pop_back();
        t->m_RegIndex = -1;
        ++m_Version;
    }
    const std::vector<T*>& Items() const { return m_Items; }
    // Moves on every add and remove.
    uint64_t Version() const { return m_Version; }

private:
    std::vector<T*> m_Items;
    uint64_t m_Version = 0;
};
} // namespace sky::render
