#pragma once
// Shows an aircraft's explosion effect when the player's aircraft crashes (not in water).
// Lifecycle: on an aircraft; subscribed to AeroplaneController::Crashed while active. The
// explosion object is the first descendant tagged "ExplosionParticles", hidden until then.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class ExplosionController : public Behaviour
{
public:
    SKY_COMPONENT(ExplosionController)
    Ref<GameObject> m_ExplosionObject;
    Ref<GameObject> m_ExtraParticles;
    Ref<GameObject> m_Lights;
    bool m_IsPlayerPlane = false;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Explode();
};
} // namespace sky
