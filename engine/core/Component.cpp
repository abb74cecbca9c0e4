/*
 * Forwards a component's queries to its GameObject and reports changes of its enabled flag to
 * World. The per-frame defaults do no work beyond setting a flag that tells the engine to stop
 * calling them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sky
{
Component::Component() = default;

Transform* Component::transform() const { return m_GameObject->transform(); }
const std::string& Component::tag() const { return m_GameObject->tag(); }
bool Component::CompareTag(const std::string& tag) const { return m_GameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled)
{
    if (!enabled && !CanDisable())
        return;
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    World::OnComponentEnabledChanged(this);
}

// Checks m_GameObject because it is null until the component is attached; transform() and tag()
// need it set.
bool Component::isActiveAndEnabled() const
{
    return m_Enabled && m_GameObject && m_GameObject->activeInHierarchy() && !IsDestroying();
}

void Component::Visit(FieldVisitor&) {}

// The engine stops calling a per-frame handler the subclass did not override.
void Component::Update() { m_NoCall[0] = true; }
// An override that calls this base version sets the flag too.
void Component::LateUpdate() { m_NoCall[1] = true; }
void Component::FixedUpdate() { m_NoCall[2] = true; }
} // namespace sky
