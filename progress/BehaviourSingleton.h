#pragma once
// BehaviourSingleton<T>: the way behaviours find the one live T.
//
//   class GameSpeedScaler : public BehaviourSingleton<GameSpeedScaler> { ... };
//   GameSpeedScaler::Instance()->SetToNormal();
//
// Instance() returns the stored T while it lives; otherwise it searches the active objects of
// the loaded scenes, stores the first T found (logging an error when there is more than one)
// and, when there is none, creates a hidden object carrying a new T. The stored reference
// dies with its object; the next lookup finds or creates another.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sky
{
template <class T> class BehaviourSingleton : public Behaviour
{
public:
    static T* Instance()
    {
        if (T* t = s_Instance.Get())
            return t;
        std::vector<T*> found = FindObjectsOfType<T>();
        if (found.size() > 1)
            Debug::LogError(std::string("There is more than one ") + T::kTypeName + " in the scene.");
        if (!found.empty())
        {
            s_Instance = found.front();
            return found.front();
        }
        GameObject* go = GameObject::Create(T::kTypeName);
        go->SetHideFlags(HideFlags::HideAndDontSave);
        T* t = go->template AddComponent<T>();
        s_Instance = t;
        return t;
    }
    // The live instance if one is stored or active in the scenes, without creating one.
    static T* Existing()
    {
        if (T* t = s_Instance.Get())
            return t;
        if (T* t = FindObjectOfType<T>())
        {
            s_Instance = t;
            return t;
        }
        return nullptr;
    }

protected:
    // For a singleton that lives on an object which starts switched off (a menu screen): call
    // from Awake, so Existing() finds it while its screen is hidden.
    void ClaimInstance()
    {
        if (!s_Instance)
            s_Instance = static_cast<T*>(this);
    }

private:
    static inline Ref<T> s_Instance;
};

// PersistentBehaviourSingleton<T>: one instance for the whole process. On creation, if an
// instance is already set the new object destroys itself (a reloaded scene's copy);
// otherwise it becomes the instance and its object survives scene loads. Subclasses that
// override Awake call this class's Awake first and stop if IsDuplicate().
template <class T> class PersistentBehaviourSingleton : public Behaviour
{
public:
    static T* Instance() { return s_Instance.Get(); }
    static void SetInstance(T* t) { s_Instance = t; }
    bool IsDuplicate() const { return m_Duplicate; }

    void Awake() override
    {
        if (s_Instance && s_Instance.Get() != this)
        {
            m_Duplicate = true;
            Destroy(gameObject());
            return;
        }
        s_Instance = static_cast<T*>(this);
        DontDestroyOnLoad(gameObject());
    }

private:
    static inline Ref<T> s_Instance;
    bool m_Duplicate = false;
};
} // namespace sky
