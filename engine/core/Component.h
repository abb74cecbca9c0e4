#pragma once
// Components: the pieces attached to a GameObject.
//
// Lifecycle, driven by the engine (see World.h for the frame order):
//   constructed -> Awake (when attached; for loaded content, once the whole file is built)
//   -> OnEnable (whenever it becomes active and enabled) -> Start (once, before its first
//   Update or FixedUpdate) -> Update / LateUpdate / FixedUpdate each frame or step while
//   active and enabled -> OnDisable -> OnDestroy -> freed at the end of the frame.
// A component does not own its GameObject; gameObject() and transform() are valid for the
// component's whole life.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace sky
{
class GameObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;

class Component : public Object
{
public:
    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not yet destroyed.
    bool isActiveAndEnabled() const;

    // Type name as used by content files ("Rigidbody", "AeroplaneController").
    virtual const char* TypeName() const = 0;
    // Declares the fields that content files set and that copies carry over.
    virtual void Visit(FieldVisitor& visitor);

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Engine callbacks. The defaults of the per-frame ones mark the component so the engine
    // stops calling them; a subclass that overrides them is called every frame.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, raised on every component of both objects involved.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnParticleCollision(GameObject* /*other*/) {}

    // The engine has copied this component's declared fields into `copy` (same type, not yet
    // awake); override to carry state that Visit does not declare.
    virtual void OnCopied(Component& /*copy*/) const {}

protected:
    Component();
    // Whether SetEnabled(false) may switch this component off (the transform cannot be).
    virtual bool CanDisable() const { return true; }

private:
    friend class World;
    friend class GameObject;
    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Enabledcalled = false; // OnEnable ran and OnDisable has not yet
    bool m_StartQueued = false;
    // Per-frame lists the engine keeps this component in; -1 when not listed.
    int m_ListIndex[3] = {-1, -1, -1};
    bool m_NoCall[3] = {false, false, false};
};

// Declares a component's content type name. Put it in the public part of the class.
#define SKY_COMPONENT(Type)                                                                                            \
    static constexpr const char* kTypeName = #Type;                                                                    \
    const char* TypeName() const override { return kTypeName; }
} // namespace sky
