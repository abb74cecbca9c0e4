/*
 * Drives the life of objects and components, from Awake through OnEnable, Start and the per-frame
 * calls to OnDisable, OnDestroy and deletion. Flags on each component record how far it has come,
 * and CallEnable and CallDisable keep them in step with three call lists that RunList walks.
 * Starts and destructions are queued by object id and resolved when run, so an object that has
 * gone is skipped. User handlers may add, disable or destroy things during nearly every pass,
 * which is why the loops use indices, copies or swapped-out queues. The state is static and
 * unlocked, so calls belong on one thread.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Invoke.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/core/Transform.h"

namespace sky
{
std::vector<GameObject*> World::s_All;
std::vector<System*> World::s_Systems;

namespace
{
// One list per ListKind, indexed by its value. A null slot is a component that left; it stays
// until RunList compacts the list, so the indices held in m_ListIndex remain valid.
std::vector<Component*> g_Lists[3];
std::vector<ObjectId> g_Starts;
std::vector<ObjectId> g_DestroyQueue;
// A destruction waiting for scaled time `at`. It holds an id, so the object may be freed earlier
// by other means.
struct Delayed
{
    ObjectId id;
    double at;
};
std::vector<Delayed> g_Delayed;

// Appends in pre-order, each parent before its children. Awaken relies on this to settle a
// parent's activity first, and FreeNow walks the result backwards to delete children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out)
{
    out.push_back(go);
    for (Transform* c : go->transform()->children())
        CollectSubtree(c->gameObject(), out);
}
} // namespace

void World::RegisterObject(Object* o)
{
    if (auto* go = dynamic_cast<GameObject*>(o); go && !go->m_Dormant)
        s_All.push_back(go);
}

GameObject* World::CreateDormant(std::string name, Scene* scene)
{
    GameObject* go = new GameObject(std::move(name), scene);
    go->m_Dormant = true;
    return go;
}

// Objects that are still dormant are left to Awaken. Otherwise Awake runs at once, even on an
// inactive object, while OnEnable also needs the object active and the component enabled.
void World::ComponentAttached(Component* c)
{
    GameObject* go = c->m_GameObject;
    if (go->m_Dormant)
        return;
    c->m_Awoken = true;
    c->Awake();
    if (c->IsDestroying())
        return;
    if (go->m_ActiveInHierarchy && c->m_Enabled && !c->m_Enabledcalled)
        CallEnable(c);
}

// Works in whole passes over the tree, so every lookup made in an Awake sees all the objects
// registered with their activity settled, and OnEnable begins only after the Awake pass is over.
void World::Awaken(const std::vector<GameObject*>& roots)
{
    std::vector<GameObject*> all;
    for (GameObject* r : roots)
        CollectSubtree(r, all);
    for (GameObject* g : all)
    {
        g->m_Dormant = false;
        s_All.push_back(g);
    }
    // Activity as it stands now (a copy placed under a live parent takes the parent's state).
    for (GameObject* g : all)
    {
        GameObject* p = g->Parent();
        g->m_ActiveInHierarchy = g->m_ActiveSelf && (!p || p->m_ActiveInHierarchy);
    }
    for (GameObject* g : all)
    {
        if (g->IsDestroying())
            continue;
        // Indexed with a fresh size check because Awake may add components to this object. Those
        // are awoken by ComponentAttached, and m_Awoken keeps this loop from waking them twice.
        for (size_t i = 0; i < g->m_Components.size(); ++i)
        {
            Component* c = g->m_Components[i];
            if (!c->m_Awoken)
            {
                c->m_Awoken = true;
                c->Awake();
            }
        }
    }
    for (GameObject* g : all)
    {
        if (g->IsDestroying() || !g->m_ActiveInHierarchy)
            continue;
        for (size_t i = 0; i < g->m_Components.size(); ++i)
        {
            Component* c = g->m_Components[i];
            // m_Enabledcalled skips components that were already enabled by a handler earlier in
            // this call.
            if (c->m_Awoken && c->m_Enabled && !c->m_Enabledcalled && !c->IsDestroying())
                CallEnable(c);
        }
    }
}

// Adds the component to each list whose call it has not opted out of through m_NoCall. The index
// check makes a second call harmless.
void World::Listen(Component* c)
{
    for (int k = 0; k < 3; ++k)
        if (!c->m_NoCall[k] && c->m_ListIndex[k] < 0)
        {
            c->m_ListIndex[k] = static_cast<int>(g_Lists[k].size());
            g_Lists[k].push_back(c);
        }
}

void World::Unlisten(Component* c)
{
    for (int k = 0; k < 3; ++k)
        if (c->m_ListIndex[k] >= 0)
        {
            // The slot is nulled, not erased, since RunList may be walking this list right now and
            // erasing would shift the other components' indices.
            g_Lists[k][static_cast<size_t>(c->m_ListIndex[k])] = nullptr;
            c->m_ListIndex[k] = -1;
        }
}

// The flag and the lists are set before OnEnable runs. If the handler disables its own component,
// CallDisable then finds consistent state and its removal from the lists is not undone afterwards.
void World::CallEnable(Component* c)
{
    c->m_Enabledcalled = true;
    Listen(c);
    if (!c->m_Started && !c->m_StartQueued)
    {
        c->m_StartQueued = true;
        g_Starts.push_back(c->Id());
    }
    c->OnEnable();
}

void World::CallDisable(Component* c)
{
    c->m_Enabledcalled = false;
    Unlisten(c);
    c->OnDisable();
}

void World::OnActiveChanged(GameObject* go)
{
    GameObject* p = go->Parent();
    SetHierarchyActive(go, !p || p->m_ActiveInHierarchy);
}

// Applies a parent's state to `go` and cascades only when the result changes. With an inactive
// parent, switching m_ActiveSelf on leaves `now` false, so nothing is called.
void World::SetHierarchyActive(GameObject* go, bool parentActive)
{
    bool now = parentActive && go->m_ActiveSelf;
    // Dormant trees get no callbacks; only the flags are carried down, ready for Awaken.
    if (go->m_Dormant)
    {
        go->m_ActiveInHierarchy = now;
        for (Transform* c : go->transform()->children())
            SetHierarchyActive(c->gameObject(), now);
        return;
    }
    if (now == go->m_ActiveInHierarchy)
        return;
    go->m_ActiveInHierarchy = now;
    for (size_t i = 0; i < go->m_Components.size(); ++i)
    {
        Component* c = go->m_Components[i];
        if (now)
        {
            if (c->m_Awoken && c->m_Enabled && !c->m_Enabledcalled && !c->IsDestroying())
                CallEnable(c);
        }
        else
        {
            if (c->m_Enabledcalled)
                CallDisable(c);
            // Routines stop when the object goes inactive, even for components that were already
            // disabled. Disabling just the component, in OnComponentEnabledChanged, leaves them
            // running.
            Routines::StopAllOwnedBy(c->Id());
        }
        if (go->m_ActiveInHierarchy != now)
            return; // a handler flipped this object again; that call already cascaded
    }
    // A copy, because handlers in the children may re-parent or add objects and change the live
    // list.
    std::vector<Transform*> children = go->transform()->children();
    for (Transform* c : children)
        SetHierarchyActive(c->gameObject(), now);
}

void World::OnComponentEnabledChanged(Component* c)
{
    GameObject* go = c->m_GameObject;
    if (!go || go->m_Dormant || !c->m_Awoken)
        return;
    if (c->m_Enabled && go->m_ActiveInHierarchy && !c->m_Enabledcalled)
        CallEnable(c);
    else if (!c->m_Enabled && c->m_Enabledcalled)
        CallDisable(c);
}

// Runs queued Starts in rounds. Whatever is still queued after 16 rounds stays in g_Starts for the
// next call, so components that keep enabling others cannot hang the frame.
void World::RunStarts()
{
    // Starts may enable more components; run those too, within reason.
    for (int round = 0; round < 16 && !g_Starts.empty(); ++round)
    {
        std::vector<ObjectId> list;
        list.swap(g_Starts);
        for (ObjectId id : list)
        {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c)
                continue;
            // Cleared before the activity check, so a component that is inactive now can be queued
            // again by its next CallEnable.
            c->m_StartQueued = false;
            if (c->m_Started || !c->isActiveAndEnabled())
                continue;
            c->m_Started = true;
            c->Start();
        }
    }
}

void World::RunList(ListKind kind)
{
    auto& list = g_Lists[kind];
    // The length is fixed up front: components listed during this pass are first called in the
    // next one. They may reallocate the vector, hence access by index.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = list[i];
        // A listed component whose Start has not run yet is passed over but keeps its place.
        if (!c || !c->m_Started)
            continue;
        switch (kind)
        {
        case kUpdate: c->Update(); break;
        case kLateUpdate: c->LateUpdate(); break;
        case kFixedUpdate: c->FixedUpdate(); break;
        }
        // The handler may have destroyed its component. Unlisten has then nulled the slot, so
        // comparing it first avoids touching `c` after it was freed.
        if (list[i] == c && c->m_NoCall[kind])
        {
            list[i] = nullptr;
            c->m_ListIndex[kind] = -1;
        }
    }
    // Closes the gaps in order and renumbers m_ListIndex. It covers the entries appended during
    // the pass too.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (Component* c = list[r])
        {
            c->m_ListIndex[kind] = static_cast<int>(w);
            list[w++] = c;
        }
    list.resize(w);
}

void World::Tick(float unscaledDelta)
{
    TimeState& t = g_Time;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // Only the scaled delta is capped, so a long stall cannot demand an unbounded number of
    // physics steps. A timeScale of 0 gives a zero delta while frameCount and unscaledTime
    // advance.
    t.deltaTime = std::min(unscaledDelta * t.timeScale, Time::kMaximumDeltaTime);
    t.time += t.deltaTime;

    for (System* s : s_Systems)
        s->PollInput();

    t.accumulator += t.deltaTime;
    const double step = Time::kFixedDeltaTime;
    // With steps of 0.02 s, an accumulator of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance lets a step run when rounding leaves the sum just short of it.
    while (t.accumulator >= step - 1e-7)
    {
        t.accumulator -= step;
        RunStarts();
        t.inFixed = true;
        t.fixedTime += step;
        RunList(kFixedUpdate);
        for (System* s : s_Systems)
            s->PhysicsStep(Time::kFixedDeltaTime);
        Routines::Resume(Routines::Phase::FixedUpdate);
        t.inFixed = false;
    }

    RunStarts();
    RunList(kUpdate);
    Routines::Resume(Routines::Phase::Frame);
    Invokes::Run();
    if (!g_Delayed.empty())
    {
        double now = t.time;
        std::vector<Delayed> due;
        std::erase_if(g_Delayed, [&](const Delayed& d) {
            if (d.at > now)
                return false;
            due.push_back(d);
            return true;
        });
        // Destroy without a delay only queues, so these objects still get this frame's LateUpdate
        // and are freed in FlushDestroyed below.
        for (const Delayed& d : due)
            if (Object* o = Object::Resolve(d.id))
                Destroy(o);
    }
    RunList(kLateUpdate);
    for (System* s : s_Systems)
        s->Draw();
    Routines::Resume(Routines::Phase::EndOfFrame);
    FlushDestroyed();
    SceneManager::Update();
}

// Systems are called in the order they were added; adding one twice has no effect.
void World::AddSystem(System* system)
{
    if (std::find(s_Systems.begin(), s_Systems.end(), system) == s_Systems.end())
        s_Systems.push_back(system);
}

void World::RemoveSystem(System* system) { std::erase(s_Systems, system); }

void World::Destroy(Object* object, float delay)
{
    if (!object)
        return;
    if (!SKY_ASSERT(!dynamic_cast<Transform*>(object),
                    "Destroying a Transform is not allowed; destroy its GameObject instead"))
        return;
    if (delay > 0.0f)
    {
        // The object is not marked as destroying yet, so it lives on normally and can be destroyed
        // sooner.
        g_Delayed.push_back({object->Id(), g_Time.time + delay});
        return;
    }
    if (object->m_Destroying)
        return;
    if (auto* go = dynamic_cast<GameObject*>(object))
    {
        // The whole subtree is marked but only the root's id is queued. If a child had been queued
        // before its parent, the child is freed first; in the other order its Destroy call returns
        // early on the mark.
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        for (GameObject* g : all)
        {
            g->m_Destroying = true;
            for (Component* c : g->m_Components)
                c->m_Destroying = true;
        }
    }
    object->m_Destroying = true;
    g_DestroyQueue.push_back(object->Id());
}

void World::DestroyImmediate(Object* object)
{
    // An object already being destroyed is left to whoever started it, which also stops a handler
    // from freeing its own object a second time.
    if (!object || object->m_Destroying)
        return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        FreeNow(go);
    else if (dynamic_cast<Transform*>(object))
        (void)SKY_ASSERT(false, "Destroying a Transform is not allowed; destroy its GameObject instead");
    else if (auto* c = dynamic_cast<Component*>(object))
        FreeComponentNow(c);
}

void World::FlushDestroyed()
{
    // OnDisable and OnDestroy may destroy more objects, so rounds repeat until the queue stays
    // empty. Swapping keeps the list being walked unchanged.
    while (!g_DestroyQueue.empty())
    {
        std::vector<ObjectId> queue;
        queue.swap(g_DestroyQueue);
        for (ObjectId id : queue)
        {
            Object* o = Object::Resolve(id);
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                FreeNow(go);
            else
                FreeComponentNow(static_cast<Component*>(o));
        }
    }
}

void World::FreeNow(GameObject* go)
{
    std::vector<GameObject*> all;
    CollectSubtree(go, all);
    for (GameObject* g : all)
    {
        g->m_Destroying = true;
        for (Component* c : g->m_Components)
            c->m_Destroying = true;
    }
    if (!go->m_Dormant)
    {
        // All OnDisable calls across the tree come before the first OnDestroy, so handlers can
        // still reach the other objects of the tree.
        for (GameObject* g : all)
            for (size_t i = 0; i < g->m_Components.size(); ++i)
                if (g->m_Components[i]->m_Enabledcalled)
                    CallDisable(g->m_Components[i]);
        for (GameObject* g : all)
            for (size_t i = 0; i < g->m_Components.size(); ++i)
            {
                Component* c = g->m_Components[i];
                if (c->m_Awoken && c != g->m_Transform)
                    c->OnDestroy();
            }
    }
    for (GameObject* g : all)
        for (Component* c : g->m_Components)
        {
            Routines::StopAllOwnedBy(c->Id());
            Invokes::Cancel(c->Id(), nullptr);
            Unlisten(c);
        }
    // A child is unlinked from its parent; only an object without a parent appears in its scene's
    // roots.
    if (Transform* p = go->m_Transform->parent())
        std::erase(p->m_Children, go->m_Transform);
    else if (go->m_Scene)
        std::erase(go->m_Scene->m_Roots, go);
    go->m_Transform->m_Parent = nullptr;
    if (!go->m_Dormant)
    {
        for (GameObject* g : all)
            g->m_AllIndex = -2; // marks what leaves the list
        std::erase_if(s_All, [](GameObject* g) { return g->m_AllIndex == -2; });
    }
    // Children go before their parents, with each m_Children emptied first so no transform keeps
    // pointers to deleted ones.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        (*it)->m_ActiveInHierarchy = false;
        (*it)->m_Transform->m_Children.clear();
        delete *it;
    }
}

void World::FreeComponentNow(Component* c)
{
    c->m_Destroying = true;
    if (c->m_Enabledcalled)
        CallDisable(c);
    if (c->m_Awoken)
        c->OnDestroy();
    Routines::StopAllOwnedBy(c->Id());
    Invokes::Cancel(c->Id(), nullptr);
    Unlisten(c);
    if (GameObject* go = c->m_GameObject)
        std::erase(go->m_Components, c);
    delete c;
}

void World::DontDestroyOnLoad(GameObject* object)
{
    if (!object)
        return;
    // Scenes list only roots, so calling this on a child moves the entire tree it belongs to, and
    // every object in it gets the new scene.
    GameObject* root = object->transform()->root()->gameObject();
    Scene* persistent = SceneManager::PersistentScene();
    if (root->m_Scene == persistent)
        return;
    if (root->m_Scene)
        std::erase(root->m_Scene->m_Roots, root);
    persistent->m_Roots.push_back(root);
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* g : all)
        g->m_Scene = persistent;
}

void World::UnloadScene(Scene* scene)
{
    // A copy, since FreeNow erases each root from the scene's own list.
    std::vector<GameObject*> roots = scene->m_Roots;
    for (GameObject* r : roots)
        if (Object::Resolve(r->Id()) == r)
            FreeNow(r);
}

void World::Clear()
{
    // Goes first, because freeing objects runs handlers that can queue work or start routines; the
    // clearing below then drops it. Registered systems stay.
    SceneManager::Reset(); // unloads every scene (and frees their objects)
    for (auto& l : g_Lists)
        l.clear();
    g_Starts.clear();
    g_DestroyQueue.clear();
    g_Delayed.clear();
    Routines::StopAll();
    Invokes::Clear();
    Time::Reset();
}
} // namespace sky
