#pragma once
// Scene objects.
//
// Create with GameObject::Create (into the active scene) or through content loading and
// Instantiate (engine/content). An object always has a Transform; its other components are
// owned by it and die with it. Destroy (Object.h helpers in World.h) frees the object, its
// components and all its children at the end of the frame; Refs to any of them then read
// as null. The name, tag and layer are plain values; activeSelf is the object's own flag,
// activeInHierarchy also needs every parent active.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace sky
{
class Scene;

enum class HideFlags : uint8_t
{
    None = 0,
    HideInHierarchy = 1,
    DontSave = 2,
    HideAndDontSave = 3
};

class GameObject final : public Object
{
public:
    static constexpr const char* kTypeName = "GameObject";
    // A new active object at the origin of the active scene (or of `scene`).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

    Transform* transform() const { return m_Transform; }
    Scene* scene() const { return m_Scene; }

    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }
    int layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    HideFlags hideFlags() const { return m_HideFlags; }
    void SetHideFlags(HideFlags flags) { m_HideFlags = flags; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    // Activation and deactivation cascade down the hierarchy (OnEnable / OnDisable).
    void SetActive(bool active);

    // Attaches a new T. Its Awake runs now, and OnEnable if the object is active in the hierarchy.
    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        T* c = new T(std::forward<Args>(args)...);
        Attach(c);
        return c;
    }
    // Attaches a component made elsewhere (the type registry); takes ownership.
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const
    {
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        return out;
    }
    // Depth first, starting with this object. Inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        ForEachInHierarchy(includeInactive, [&](const GameObject* g) {
            if (!found)
                found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        ForEachInHierarchy(includeInactive, [&](const GameObject* g) {
            for (T* t : g->GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its parent, and so on up.
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* g = this; g; g = g->Parent())
            if (T* t = g->GetComponent<T>())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInParent() const
    {
        std::vector<T*> out;
        for (const GameObject* g = this; g; g = g->Parent())
            for (T* t : g->GetComponents<T>())
                out.push_back(t);
        return out;
    }
    const std::vector<Component*>& Components() const { return m_Components; }

    // Scene-wide lookups over active objects of the loaded scenes.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    GameObject* Parent() const;

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;
    void Attach(Component* c);
    template <class F> void ForEachInHierarchy(bool includeInactive, F&& f) const;
    static bool ForEachInHierarchyImpl(const GameObject* g, bool includeInactive, void* ctx,
                                       bool (*fn)(void*, const GameObject*));

    Transform* m_Transform = nullptr;
    std::vector<Component*> m_Components;
    Scene* m_Scene = nullptr;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    HideFlags m_HideFlags = HideFlags::None;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    // Built by content loading but not yet awakened: invisible to lookups and the frame loop.
    bool m_Dormant = false;
    int m_AllIndex = -1;
};

template <class F> void GameObject::ForEachInHierarchy(bool includeInactive, F&& f) const
{
    ForEachInHierarchyImpl(this, includeInactive, &f, [](void* ctx, const GameObject* g) {
        return (*static_cast<std::remove_reference_t<F>*>(ctx))(g);
    });
}

template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_GameObject->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return m_GameObject->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return m_GameObject->GetComponentsInChildren<T>(includeInactive);
}
// Sets an optional object's active flag; a missing one is left alone.
inline void SetActiveIf(const Ref<GameObject>& g, bool state)
{
    if (GameObject* o = g.Get())
        o->SetActive(state);
}
} // namespace sky
