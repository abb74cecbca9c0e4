/*
 * Simulates sprite particles on the CPU. Update turns a pending play-on-awake into Play and hands
 * the frame time to Simulate, which ages and moves the live particles, then emits new ones through
 * Emit and SpawnOne, and last reports the collisions. Playing, emitting and paused are separate
 * flags: emission can end while particles live on, and playing ends by itself once the last one is
 * gone. Quality settings are read while emitting, so a changed level takes effect with the next
 * step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/detail/RenderRegistry.h"

namespace sky
{
namespace
{
ParticleSystem::CollisionQuery& Query()
{
    // Stays empty until SetCollisionQuery is called; Simulate tests for that and then skips
    // collisions.
    static ParticleSystem::CollisionQuery q;
    return q;
}

uint32_t HashName(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}
} // namespace

ParticleSystem::~ParticleSystem() { render::Registry<ParticleSystem>::Get().Remove(this); }

void ParticleSystem::SetCollisionQuery(CollisionQuery query) { Query() = std::move(query); }

void ParticleSystem::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, duration);
    SKY_FIELD(v, looping);
    SKY_FIELD(v, playOnAwake);
    SKY_FIELD(v, startDelay);
    SKY_FIELD(v, startLifetime);
    SKY_FIELD(v, startSpeed);
    SKY_FIELD(v, startSize);
    SKY_FIELD(v, startColor);
    SKY_FIELD(v, randomness);
    SKY_FIELD(v, endColor);
    SKY_FIELD(v, endSize);
    SKY_FIELD_RANGE(v, emissionRate, 0, 100000);
    SKY_FIELD_RANGE(v, burstCount, 0, 100000);
    SKY_FIELD_RANGE(v, maxParticles, 0, 100000);
    SKY_FIELD(v, shape);
    SKY_FIELD(v, angle);
    SKY_FIELD(v, radius);
    SKY_FIELD(v, boxSize);
    SKY_FIELD(v, gravityModifier);
    SKY_FIELD(v, drag);
    SKY_FIELD(v, simulationSpace);
    SKY_FIELD(v, blend);
    SKY_FIELD(v, texture);
    SKY_FIELD(v, rotationSpeed);
    SKY_FIELD(v, collision);
    SKY_FIELD(v, collisionLayers);
    SKY_FIELD(v, collisionKill);
    SKY_FIELD(v, seed);
    // A visitor that writes may have changed `seed`, so the next spawn seeds the generator anew.
    if (v.Writes())
        m_Seeded = false;
}

void ParticleSystem::OnEnable()
{
    render::Registry<ParticleSystem>::Get().Add(this);
    m_AwakePending = playOnAwake;
}

void ParticleSystem::OnDisable() { render::Registry<ParticleSystem>::Get().Remove(this); }

void ParticleSystem::Update()
{
    if (m_AwakePending)
    {
        m_AwakePending = false;
        if (playOnAwake && !m_Playing)
            Play();
    }
    if (!m_Paused)
        Simulate(Time::deltaTime());
}

// On a paused system that is playing this only resumes, keeping the cycle time. Otherwise a new
// cycle begins, unless one is already emitting; live particles stay.
void ParticleSystem::Play()
{
    m_AwakePending = false;
    if (m_Paused)
    {
        m_Paused = false;
        if (m_Playing)
            return;
    }
    if (m_Playing && m_Emitting)
        return;
    m_Playing = true;
    m_Emitting = true;
    m_BurstDone = false;
    // A negative clock is the delay: startDelay 2 starts at -2, and Simulate emits nothing until
    // it reaches 0.
    m_Time = -std::max(0.0f, startDelay);
    m_EmitCarry = 0;
}

void ParticleSystem::Stop()
{
    m_AwakePending = false;
    m_Playing = false;
    m_Emitting = false;
    m_Paused = false;
}

void ParticleSystem::Pause() { m_Paused = true; }

void ParticleSystem::Clear() { m_Particles.clear(); }

bool ParticleSystem::isEmitting() const { return m_Playing && m_Emitting && !m_Paused; }

int ParticleSystem::Budget() const
{
    if (maxParticles <= 0)
        return 0;
    // At least one particle stays allowed however low the scale: 300 at scale 0.35 gives 105, and
    // 1 gives 1, not 0.
    return std::max(1, static_cast<int>(std::lround(maxParticles * QualitySettings::Current().particleScale)));
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleSystem::SpawnOne()
{
    if (static_cast<int>(m_Particles.size()) >= Budget())
        return;
    if (!m_Seeded)
    {
        // Seeded at the first spawn, not at construction, so the object's name and `seed` can be
        // set before; `| 1u` keeps the value from being 0.
        m_Random.Seed((seed != 0 ? static_cast<uint32_t>(seed) : HashName(gameObject()->GetName())) | 1u);
        m_Seeded = true;
    }
    RandomSource& r = m_Random;
    // With randomness 0.25, a startSpeed of 6 gives 4.5 to 7.5.
    auto vary = [&](float value) { return value * (1.0f + Mathf::Clamp01(randomness) * r.Range(-1.0f, 1.0f)); };

    Vector3 pos, dir{0, 0, 1};
    switch (shape)
    {
    case ParticleShape::cone:
    {
        Vector2 d = r.InsideUnitCircle();
        pos = Vector3(d.x * radius, d.y * radius, 0);
        // The direction leans with the distance from the axis: a particle at the centre goes
        // straight ahead, one at the rim leaves at the full `angle`. The clamp to 89 keeps the
        // tangent finite.
        float spread = std::tan(Mathf::Clamp(angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        dir = Vector3(d.x * spread, d.y * spread, 1.0f).Normalized();
        break;
    }
    case ParticleShape::sphere:
    {
        Vector3 s = r.InsideUnitSphere();
        pos = s * radius;
        dir = s.SqrMagnitude() > 1e-8f ? s.Normalized() : r.OnUnitSphere();
        break;
    }
    case ParticleShape::box:
        pos = Vector3(r.Range(-0.5f, 0.5f) * boxSize.x, r.Range(-0.5f, 0.5f) * boxSize.y,
                      r.Range(-0.5f, 0.5f) * boxSize.z);
        break;
    case ParticleShape::point: break;
    }
    Particle p;
    float speed = vary(startSpeed);
    if (simulationSpace == SimulationSpace::world)
    {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    }
    else
    {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.lifetime = std::max(0.01f, vary(startLifetime));
    p.size = std::max(0.0f, vary(startSize));
    p.color = startColor;
    p.rotation = r.Range(0.0f, 360.0f);
    p.spin = r.Value() < 0.5f ? rotationSpeed : -rotationSpeed;
    m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0)
        return;
    Transform* tf = transform();
    Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    bool local = simulationSpace == SimulationSpace::local;
    if (local)
        gravity = tf->InverseTransformDirection(gravity);
    // Without the floor at 0 a long step would reverse the motion: drag 3 over 0.5 s gives -0.5.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    LayerMask mask = LayerMask::All();
    if (collision && !collisionLayers.empty())
    {
        uint32_t bits = 0;
        for (const std::string& n : collisionLayers)
            if (int l = Layers::NameToLayer(n); l >= 0)
                bits |= 1u << l;
        mask = LayerMask(bits);
    }
    bool collide = collision && Query();

    std::vector<GameObject*> hits;
    for (size_t i = 0; i < m_Particles.size();)
    {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime)
        {
            // The last particle fills the gap, so removal shifts nothing but changes the order.
            // `i` stays put because the moved particle has not been stepped yet.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        Vector3 before = p.position;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        if (collide)
        {
            Vector3 from = local ? tf->TransformPoint(before) : before;
            Vector3 to = local ? tf->TransformPoint(p.position) : p.position;
            Hit hit = Query()(from, to, mask);
            if (hit.object)
            {
                hits.push_back(hit.object);
                if (collisionKill)
                {
                    p = m_Particles.back();
                    m_Particles.pop_back();
                    continue;
                }
                Vector3 n = local ? tf->InverseTransformDirection(hit.normal) : hit.normal;
                Vector3 at = local ? tf->InverseTransformPoint(hit.point) : hit.point;
                p.velocity = Vector3::Reflect(p.velocity, n) * 0.5f;
                // Lifted slightly off the surface so the next segment does not start on it.
                p.position = at + n * 0.01f;
            }
        }
        ++i;
    }

    if (m_Playing && m_Emitting && !m_Paused)
    {
        m_Time += dt;
        if (m_Time >= 0)
        {
            if (!m_BurstDone)
            {
                m_BurstDone = true;
                Emit(static_cast<int>(
                    std::lround(burstCount * std::min(1.0f, QualitySettings::Current().particleScale))));
            }
            // The fraction carries over between steps: 40 per second at scale 1 adds 0.8 in 0.02
            // s, so the first step emits none and the second emits one, leaving 0.6.
            m_EmitCarry += std::max(0.0f, emissionRate) * QualitySettings::Current().particleScale * dt;
            int n = static_cast<int>(m_EmitCarry);
            m_EmitCarry -= static_cast<float>(n);
            Emit(n);
            if (m_Time >= duration)
            {
                if (looping && duration > 0)
                {
                    // Keeps the overshoot so cycles don't drift: 5.02 with duration 5 goes on at
                    // 0.02. The next burst comes with the following step.
                    m_Time = std::fmod(m_Time, duration);
                    m_BurstDone = false;
                }
                else
                    m_Emitting = false;
            }
        }
    }
    if (m_Playing && !m_Emitting && m_Particles.empty())
        m_Playing = false;

    // Handlers may destroy or create things; call them once the particles are settled.
    GameObject* self = gameObject();
    for (GameObject* other : hits)
    {
        // A copy, as a handler may add or remove components while the loop runs.
        std::vector<Component*> theirs = other->Components();
        for (Component* c : theirs)
            c->OnParticleCollision(self);
        std::vector<Component*> mine = self->Components();
        for (Component* c : mine)
            c->OnParticleCollision(other);
    }
}
} // namespace sky
