#pragma once
// ParticleSystem: emits camera-facing sprites from its object. Play starts emitting (and
// restarts a finished system); Stop ends emission and lets the live particles finish their
// lives; Clear removes the live particles at once. With playOnAwake the system plays when
// it becomes active. Particles move in scaled game time (they stand still while the game is
// paused) and in the system's own space (they follow the object) or in world space (they
// stay where they were emitted: smoke, exhaust). With playOnAwake the system starts at its
// first frame after becoming active (so code that adds one can still turn it off). The
// quality level scales maxParticles and the emission rate.
//
// With `collision` on, a particle that hits a collider (through the query the physics
// library installs with SetCollisionQuery) calls OnParticleCollision(particle system's
// object) on the components of the object hit, and on this object's components with the
// object hit; then it dies, or bounces without collisionKill.
//
//   {"type": "ParticleSystem", "startLifetime": 2, "startSpeed": 6, "startSize": 1.5,
//    "startColor": "#ffffffc0", "emissionRate": 40, "maxParticles": 300, "shape": "cone",
//    "angle": 15, "simulationSpace": "world", "blend": "alpha", "looping": true}

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"

namespace sky
{
namespace render
{
template <class T> class Registry;
}

enum class ParticleShape
{
    cone,   // out of a disc of `radius`, spreading by `angle` around the forward axis
    sphere, // out of a ball of `radius`, in every direction
    box,    // from inside a box of `boxSize`, along the forward axis
    point   // from the object's position along the forward axis
};
SKY_ENUM_NAMES(ParticleShape, "cone", "sphere", "box", "point")

enum class SimulationSpace
{
    local,
    world
};
SKY_ENUM_NAMES(SimulationSpace, "local", "world")

enum class ParticleBlend
{
    alpha,
    additive
};
SKY_ENUM_NAMES(ParticleBlend, "alpha", "additive")

class ParticleSystem final : public Component
{
public:
    SKY_COMPONENT(ParticleSystem)
    ~ParticleSystem() override;

    struct Particle
    {
        Vector3 position; // in the system's simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0; // degrees, about the view axis
        float spin = 0;     // degrees per second
        Color color;
    };

    float duration = 5.0f; // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float randomness = 0.25f;   // 0..1: how much lifetime, speed and size vary
    Color endColor{1, 1, 1, 0}; // multiplies the colour at the end of a life (fade out)
    float endSize = 1.0f;       // multiplies the size at the end of a life
    float emissionRate = 10.0f; // particles per second
    int burstCount = 0;         // particles at the start of every cycle
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::cone;
    float angle = 25.0f; // cone half-angle, degrees
    float radius = 1.0f;
    Vector3 boxSize{1, 1, 1};
    float gravityModifier = 0.0f; // times the standard gravity (9.81 down)
    float drag = 0.0f;            // velocity loss per second
    SimulationSpace simulationSpace = SimulationSpace::local;
    ParticleBlend blend = ParticleBlend::alpha;
    std::string texture = "particle";
    float rotationSpeed = 0.0f; // degrees per second, random sign
    bool collision = false;
    std::vector<std::string> collisionLayers; // empty: every layer
    bool collisionKill = true;
    int seed = 0; // 0: derived from the object's name

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Stop();
    void Pause();
    void Clear();
    void Emit(int count);
    // Advances the system by dt seconds now (Update does this every frame).
    void Simulate(float dt);

    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const;
    bool isPaused() const { return m_Paused; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return isEmitting() || !m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    // Seconds into the current cycle.
    float time() const { return m_Time; }

    // The physics library answers: the first collider on the segment from `from` to `to`
    // on `layers`, as its object and the hit point and normal; null when nothing is hit.
    struct Hit
    {
        GameObject* object = nullptr;
        Vector3 point;
        Vector3 normal;
    };
    using CollisionQuery = std::function<Hit(const Vector3& from, const Vector3& to, LayerMask layers)>;
    static void SetCollisionQuery(CollisionQuery query);

private:
    template <class> friend class render::Registry;
    void SpawnOne();
    int Budget() const;
    int m_RegIndex = -1;
    std::vector<Particle> m_Particles;
    RandomSource m_Random;
    bool m_Seeded = false;
    bool m_Playing = false;
    bool m_AwakePending = false;
    bool m_Paused = false;
    bool m_Emitting = false;
    bool m_BurstDone = false;
    float m_Time = 0;
    float m_EmitCarry = 0;
};
} // namespace sky
