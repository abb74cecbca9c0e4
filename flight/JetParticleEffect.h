#pragma once
// A jet's exhaust: the particle system's lifetime, size and colour follow the throttle, from
// a short, small, minColour plume at idle to the template's own values at full power.
// Lifecycle: on a particle system below the aircraft. On Start it finds the aircraft up its
// parents (an error when there is none) and records the system's own values.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace sky
{
class AeroplaneController;
class ParticleSystem;

class JetParticleEffect : public Behaviour
{
public:
    SKY_COMPONENT(JetParticleEffect)
    Color minColour{0.5f, 0.5f, 0.5f, 0};
    Ref<AeroplaneController> m_Jet;
    Ref<ParticleSystem> m_System;
    float m_OriginalStartSize = 0;
    float m_OriginalLifetime = 0;
    Color m_OriginalStartColor;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};
} // namespace sky
