/*
 * Builds game objects, attaches components to them and searches the registered ones. Create
 * constructs the object with its transform, lists it among the scene's roots and then registers it
 * with World, whose AllObjects() the searches walk. Attaching and activating change the object's
 * own state first and notify World afterwards. The object holds its components as raw pointers and
 * deletes those still listed when it is destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sky
{
GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), m_Scene(scene)
{
    // The transform is wired by hand instead of through Attach, so World::ComponentAttached is not
    // called for it; m_Awoken is set here for the same reason.
    m_Transform = new Transform();
    m_Transform->m_GameObject = this;
    m_Transform->m_Awoken = true;
    m_Components.push_back(m_Transform);
    if (m_Scene)
        m_Scene->m_Roots.push_back(this);
}

GameObject::~GameObject()
{
    // Reverse order deletes the transform last, since the constructor put it first.
    for (auto it = m_Components.rbegin(); it != m_Components.rend(); ++it)
        delete *it;
}

GameObject* GameObject::Create(std::string name, Scene* scene)
{
    GameObject* go = new GameObject(std::move(name), scene ? scene : SceneManager::GetActiveScene());
    World::RegisterObject(go);
    return go;
}

GameObject* GameObject::Parent() const
{
    Transform* p = m_Transform->parent();
    return p ? p->gameObject() : nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component)
{
    Component* c = component.release();
    Attach(c);
    return c;
}

void GameObject::Attach(Component* c)
{
    c->m_GameObject = this;
    m_Components.push_back(c);
    World::ComponentAttached(c);
}

void GameObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    World::OnActiveChanged(this);
}

bool GameObject::ForEachInHierarchyImpl(const GameObject* g, bool includeInactive, void* ctx,
                                        bool (*fn)(void*, const GameObject*))
{
    // Returns true so that the walk skips this branch but goes on with its siblings; false from fn
    // ends the whole walk.
    if (!includeInactive && !g->activeInHierarchy())
        return true;
    if (!fn(ctx, g))
        return false;
    for (Transform* c : g->m_Transform->children())
        if (!ForEachInHierarchyImpl(c->gameObject(), includeInactive, ctx, fn))
            return false;
    return true;
}

GameObject* GameObject::Find(const std::string& name)
{
    // A path "A/B" names B under a root A.
    size_t slash = name.find('/');
    for (GameObject* g : World::AllObjects())
    {
        if (!g->activeInHierarchy())
            continue;
        if (slash == std::string::npos)
        {
            if (g->GetName() == name)
                return g;
        }
        else if (!g->Parent() && g->GetName() == name.substr(0, slash))
        {
            // For "A/B/C" the root must be named "A", and its transform is asked for "B/C".
            Transform* t = g->transform()->Find(name.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag)
{
    for (GameObject* g : World::AllObjects())
        if (g->activeInHierarchy() && g->m_Tag == tag)
            return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag)
{
    std::vector<GameObject*> out;
    for (GameObject* g : World::AllObjects())
        if (g->activeInHierarchy() && g->m_Tag == tag)
            out.push_back(g);
    return out;
}
} // namespace sky
