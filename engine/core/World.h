#pragma once
// The world: every live object, the frame loop and the systems plugged into it.
//
// One frame (World::Tick), in order:
//   1. input: every system's PollInput
//   2. physics steps (as many as the scaled time allows, 0.02 s each): pending Starts,
//      every FixedUpdate, every system's PhysicsStep (simulation, then trigger and
//      collision callbacks), routines waiting for the step
//   3. pending Starts, then every Update
//   4. routines whose waits ended, delayed calls, delayed destructions that came due
//   5. every LateUpdate
//   6. drawing: every system's Draw
//   7. end-of-frame routines
//   8. destruction of what was destroyed during the frame; a requested scene load
// Objects destroyed during a frame stay usable until step 8; then every Ref to them is null.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace sky
{
// A part of the engine that takes part in the frame (physics, input, rendering, audio).
class System
{
public:
    virtual ~System() = default;
    virtual void PollInput() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void Draw() {}
};

class World
{
public:
    // One frame of `unscaledDelta` real seconds.
    static void Tick(float unscaledDelta);

    static void AddSystem(System* system);
    static void RemoveSystem(System* system);

    // Destroys an object (a GameObject with all its children and components, or one
    // component) at the end of this frame, or `delay` scaled seconds from now.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once: OnDisable / OnDestroy run now and the object is freed before this returns.
    static void DestroyImmediate(Object* object);
    // Moves the root of `object` out of its scene so it survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Every live, non-dormant object (in no particular order), including inactive ones.
    static const std::vector<GameObject*>& AllObjects() { return s_All; }

    // Frees every object and resets time, routines and delayed calls (tests, shutdown).
    static void Clear();

    // Content loading builds objects dormant (no Awake, no lookups), sets their fields, then
    // wakes the whole tree at once: Awake on every component, then OnEnable where active.
    static GameObject* CreateDormant(std::string name, Scene* scene);
    static void Awaken(const std::vector<GameObject*>& roots);

    // Engine internals, used by GameObject, Component and Transform.
    static void RegisterObject(Object* o);
    static void OnActiveChanged(GameObject* go);
    static void OnComponentEnabledChanged(Component* c);
    static void ComponentAttached(Component* c);
    // Frees every object of `scene` now (scene loads).
    static void UnloadScene(Scene* scene);

private:
    static void RunStarts();
    enum ListKind
    {
        kUpdate = 0,
        kLateUpdate = 1,
        kFixedUpdate = 2
    };
    static void RunList(ListKind kind);
    static void Listen(Component* c);
    static void Unlisten(Component* c);
    static void CallEnable(Component* c);
    static void CallDisable(Component* c);
    static void SetHierarchyActive(GameObject* go, bool parentActive);
    static void FreeNow(GameObject* go);
    static void FreeComponentNow(Component* c);
    static void FlushDestroyed();
    static void ReleaseObject(Object* o);

    static std::vector<GameObject*> s_All;
    static std::vector<System*> s_Systems;
};

// Scene-wide lookups by type, over the components of active objects (or all objects).
template <class T> T* FindObjectOfType(bool includeInactive = false)
{
    for (GameObject* g : World::AllObjects())
        if (includeInactive || g->activeInHierarchy())
            if (T* t = g->GetComponent<T>())
                return t;
    return nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    for (GameObject* g : World::AllObjects())
        if (includeInactive || g->activeInHierarchy())
            for (T* t : g->GetComponents<T>())
                out.push_back(t);
    return out;
}

inline void Destroy(Object* object, float delay = 0.0f) { World::Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { World::DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject* object) { World::DontDestroyOnLoad(object); }
} // namespace sky
