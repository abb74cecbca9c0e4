#pragma once
// Hits of a particle stream (water dropped on a fire, crop spray) on colliders. The emitter
// launches sample particles from its object's position along its forward axis, spread in a
// cone, at `rate` per second while `emitting`; each one flies under gravity (scaled by
// gravityModifier) for `lifetime` seconds, inheriting part of the velocity of the body the
// emitter rides on. Every physics step each particle's path over the step is ray-cast; the
// first collider it meets (of the `collidesWith` layers, triggers too when hitTriggers is
// set, never the emitter's own body) ends it and counts as a hit. After the step, for every
// collider hit at least once: OnParticleCollision(emitter's object) on the components of the
// collider's object (and of its body's object), then OnParticleCollision(hit object) on the
// emitter's own components. The drawn particles are the renderer's business; it may read
// the samples here (they are transient: valid until the next physics step).
//
// The emitter works while it is enabled on an active object; disabling it drops its particles.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Random.h"

namespace sky
{
class ParticleHitEmitter final : public Component
{
public:
    SKY_COMPONENT(ParticleHitEmitter)
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
    };

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool emitting = true;
    float rate = 30;           // particles per second
    float speed = 15;          // m/s along the object's forward axis
    float spread = 10;         // cone half angle, degrees
    float gravityModifier = 1; // times Physics::gravity()
    float lifetime = 4;        // seconds
    float inheritVelocity = 1; // share of the carrying body's velocity
    int collidesWith = -1;     // layer mask bits (-1: every layer)
    bool hitTriggers = true;
    int seed = 1;

    // Launches `count` particles at once (a burst), whatever `emitting` says.
    void Emit(int count);
    void Clear() { m_Particles.clear(); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    // Hits reported since the emitter was enabled.
    uint64_t hitCount() const { return m_HitCount; }

private:
    friend class PhysicsWorld;
    void Step(float dt);
    void Launch(int count);

    std::vector<Particle> m_Particles;
    std::vector<ObjectId> m_Hits; // colliders hit during the current step
    RandomSource m_Random;
    float m_Carry = 0; // fraction of a particle owed to the next step
    uint64_t m_HitCount = 0;
    bool m_Seeded = false;
};
} // namespace sky
