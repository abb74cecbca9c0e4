/*
 * Simulates sample particles and reports the colliders they strike. Step first launches what the
 * rate calls for, then moves every particle, ray-casting its path and dropping those that hit or
 * grow too old. Only after the particle list is settled are the hits reported, one collider at a
 * time, to the struck side and then to the emitter's own object. Emit shares Launch with the
 * steady stream, so both draw from the same random sequence.
 */
#include "engine/physics/ParticleHitEmitter.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{

void ParticleHitEmitter::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, emitting);
    SKY_FIELD(v, rate);
    SKY_FIELD(v, speed);
    SKY_FIELD(v, spread);
    SKY_FIELD(v, gravityModifier);
    SKY_FIELD(v, lifetime);
    SKY_FIELD(v, inheritVelocity);
    SKY_FIELD(v, collidesWith);
    SKY_FIELD(v, hitTriggers);
    SKY_FIELD(v, seed);
    if (v.Writes())
    {
        rate = Mathf::Max(0.0f, rate);
        lifetime = Mathf::Max(0.0f, lifetime);
        spread = Mathf::Clamp(spread, 0.0f, 180.0f);
        // Makes the next Launch seed again, so a newly written seed takes effect.
        m_Seeded = false;
    }
}

void ParticleHitEmitter::OnEnable()
{
    PhysicsWorld::Ensure().AddEmitter(this);
    m_HitCount = 0;
}

void ParticleHitEmitter::OnDisable()
{
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->RemoveEmitter(this);
    m_Particles.clear();
    m_Carry = 0;
}

void ParticleHitEmitter::Emit(int count)
{
    if (count > 0)
        Launch(count);
}

void ParticleHitEmitter::Launch(int count)
{
    if (!m_Seeded)
    {
        m_Random.Seed(static_cast<uint32_t>(seed));
        m_Seeded = true;
    }
    // Room for a steady stream is made once, not per step.
    size_t steady = static_cast<size_t>(rate * lifetime) + 8;
    // The default rate of 30 and lifetime of 4 give 128 places.
    if (m_Particles.capacity() < steady)
        m_Particles.reserve(steady);
    Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rot = t->rotation();
    Vector3 carrier;
    if (Rigidbody* body = GetComponentInParent<Rigidbody>())
        carrier = body->GetPointVelocity(origin) * inheritVelocity;
    // z below is the cosine of the angle off the forward axis; a spread of 10 degrees keeps it
    // between about 0.985 and 1.
    float cosMax = std::cos(spread * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i)
    {
        // Uniform over the spherical cap of the cone.
        float z = Mathf::Lerp(cosMax, 1.0f, m_Random.Value());
        float phi = m_Random.Value() * 2 * Mathf::PI;
        // Completes z to a unit vector. Rounding could push 1 - z * z slightly below zero, which
        // the Max keeps out of the square root.
        float r = std::sqrt(Mathf::Max(0.0f, 1 - z * z));
        Vector3 dir = rot * Vector3(r * std::cos(phi), r * std::sin(phi), z);
        m_Particles.push_back({origin, dir * speed + carrier, 0});
    }
}

void ParticleHitEmitter::Step(float dt)
{
    if (!isActiveAndEnabled())
        return;
    if (emitting && rate > 0)
    {
        // The fraction is carried over so that slow rates are not lost: at rate 30 and dt 0.02
        // each step adds 0.6, so the first launches none and the second reaches 1.2, launches one
        // and keeps 0.2.
        m_Carry += rate * dt;
        int n = static_cast<int>(m_Carry);
        m_Carry -= static_cast<float>(n);
        if (n > 0)
            Launch(n);
    }
    if (m_Particles.empty() || !(dt > 0))
        return;
    PhysicsWorld& world = PhysicsWorld::Ensure();
    RayFilter filter;
    filter.mask = LayerMask(static_cast<uint32_t>(collidesWith));
    filter.hitTriggers = hitTriggers;
    Rigidbody* own = GetComponentInParent<Rigidbody>();
    filter.ignoreBody = own ? PhysicsWorld::ImplOf(own) : nullptr;
    Vector3 g = Physics::gravity() * gravityModifier;
    std::vector<ObjectId>& hits = m_Hits;
    hits.clear();
    size_t w = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        Particle p = m_Particles[i];
        // Exact for constant gravity, provided the velocity is still the one from the start of the
        // step; it is updated only after the cast.
        Vector3 next = p.position + p.velocity * dt + g * (0.5f * dt * dt);
        Vector3 step = next - p.position;
        float len = step.Magnitude();
        RaycastHit hit;
        if (len > 0 && world.Raycast(p.position, step, len, filter, hit))
        {
            // Many particles striking one collider in a step make a single report.
            if (std::find(hits.begin(), hits.end(), hit.collider->Id()) == hits.end())
                hits.push_back(hit.collider->Id());
            continue;
        }
        p.position = next;
        p.velocity += g * dt;
        p.age += dt;
        // Survivors are packed to the front in their old order. w never passes i, so no unread
        // particle is overwritten.
        if (p.age < lifetime)
            m_Particles[w++] = p;
    }
    m_Particles.resize(w);
    if (hits.empty())
        return;
    // Handlers may destroy either side; everything is looked up again after each call.
    ObjectId selfId = gameObject()->Id();
    for (size_t h = 0; h < hits.size(); ++h)
    {
        auto* c = static_cast<Collider*>(Object::Resolve(hits[h]));
        auto* self = static_cast<GameObject*>(Object::Resolve(selfId));
        if (!c || !self)
            return;
        ++m_HitCount;
        GameObject* targets[2] = {c->gameObject(), nullptr};
        if (Rigidbody* body = c->attachedRigidbody(); body && body->gameObject() != c->gameObject())
            targets[1] = body->gameObject();
        for (GameObject* target : targets)
        {
            if (!target || !target->activeInHierarchy())
                continue;
            ObjectId targetId = target->Id();
            size_t n = target->Components().size();
            // n is fixed beforehand so components added by a handler are not called in this round,
            // and the live size is checked as well because handlers may remove some.
            for (size_t k = 0; k < n && k < target->Components().size(); ++k)
            {
                Component* comp = target->Components()[k];
                if (!comp->IsDestroying())
                    comp->OnParticleCollision(self);
                if (!Object::Resolve(targetId) || !Object::Resolve(selfId))
                    break;
            }
        }
        // The emitter's side is told only if both objects' ids survived the handlers above.
        if (!Object::Resolve(selfId) || !Object::Resolve(hits[h]))
            continue;
        GameObject* hitObject = c->gameObject();
        size_t n = self->Components().size();
        for (size_t k = 0; k < n && k < self->Components().size(); ++k)
        {
            Component* comp = self->Components()[k];
            if (!comp->IsDestroying())
                comp->OnParticleCollision(hitObject);
            if (!Object::Resolve(selfId) || !Object::Resolve(hits[h]))
                break;
        }
    }
}
} // namespace sky
