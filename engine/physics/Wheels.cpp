// The ray-cast suspension wheels (the model is described in WheelCollider.h).

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
namespace
{
constexpr int kIterations = 8;
constexpr int kMaxWheels = 16;
constexpr float kTiny = 1e-12f;

// The body's velocities as they will be at the end of the step, changed by the wheels'
// impulses exactly the way Bullet will apply the resulting forces.
struct BodyState
{
    btVector3 v, w, com, linF, angF;
    float invMass;
    btMatrix3x3 invI;

    // r is the offset from the centre of mass, in world axes, here and in the methods below.
    btVector3 PointVelocity(const btVector3& r) const { return v + w.cross(r); }
    void Apply(const btVector3& j, const btVector3& r)
    {
        v += j * linF * invMass;
        w += invI * (r.cross(j * linF) * angF);
    }
    // Speed gained along d at r per unit of impulse along d, so dividing a speed by it gives the
    // impulse that cancels it. Ignoring rotation, a 1000 kg body gives 0.001, and 2 m/s takes 2000
    // N s. It is 0 when the body cannot move that way, hence the kTiny checks in the solver.
    float InverseMassAlong(const btVector3& d, const btVector3& r) const
    {
        btVector3 dv = d * linF * invMass;
        btVector3 dw = invI * (r.cross(d * linF) * angF);
        return d.dot(dv + dw.cross(r));
    }
};

struct Work
{
    WheelCollider* wheel;
    btVector3 point, n, f, s, r;
    btVector3 groundVelocity;
    BodyImpl* ground;
    float C, kN, kF, kS;
    float PN = 0, PF = 0, PS = 0, drive = 0;
    float sideSlip;
    float compression;
};

// Applies the motor first, then lets the brake slow the result without reversing it. With mass 20
// and radius 0.5 the inertia is 2.5, so a brake of 50 over 0.02 s removes 0.4 rad/s, and anything
// slower than that stops at 0.
float Spin(float omega, float motor, float brake, float inertia, float dt)
{
    omega += motor / inertia * dt;
    float stop = brake / inertia * dt;
    if (Mathf::Abs(omega) <= stop)
        return 0;
    return omega - Mathf::Sign(omega) * stop;
}
} // namespace

void PhysicsWorld::UpdateAirborneWheel(WheelCollider* w, float dt)
{
    w->m_Grounded = false;
    w->m_HitCollider = {};
    w->m_Hit = WheelHit{};
    w->m_Compression = 0;
    // Inertia of a solid disc about its axle.
    float inertia = 0.5f * w->mass() * w->radius() * w->radius();
    float omega = w->m_Rpm * 2 * Mathf::PI / 60;
    omega = Spin(omega, w->motorTorque, Mathf::Max(0.0f, w->brakeTorque), inertia, dt);
    w->m_Rpm = omega * 60 / (2 * Mathf::PI);
    w->m_SpinDegrees = Mathf::Repeat(w->m_SpinDegrees + omega * Mathf::Rad2Deg * dt, 360.0f);
}

// Bodies are solved one after another, so a later body already counts the forces that earlier ones
// put on it as their ground.
void PhysicsWorld::StepWheels(float dt)
{
    for (BodyImpl* b : m_Bodies)
        if (!b->wheels.empty())
            SolveWheels(b, dt);
}

// Works in three stages: find the ground under each wheel, solve the impulses of all wheels
// together on a predicted copy of the body's velocities, then hand the totals to Bullet as forces
// and store each wheel's report.
void PhysicsWorld::SolveWheels(BodyImpl* b, float dt)
{
    btRigidBody* rb = b->rb.get();
    // A sleeping body rests on its wheels as it was; its wheels keep their last report.
    if (!b->kinematic() && !rb->isActive())
        return;
    // Without this the wheels still find the ground and report rpm, but their impulses stay 0.
    bool pushes = !b->kinematic() && dt > 0;

    BodyState st;
    st.invMass = rb->getInvMass();
    st.invI = rb->getInvInertiaTensorWorld();
    st.linF = rb->getLinearFactor();
    st.angF = rb->getAngularFactor();
    st.com = rb->getCenterOfMassPosition();
    st.v = rb->getLinearVelocity();
    st.w = rb->getAngularVelocity();
    if (pushes)
    {
        // Gravity and the forces added so far this step act before the wheels' forces are
        // compared with what the ground can take.
        st.v += (rb->getTotalForce() * st.invMass + rb->getGravity() * st.linF) * dt;
        st.w += st.invI * rb->getTotalTorque() * dt;
    }

    Work work[kMaxWheels];
    int count = 0;
    for (ColliderImpl* impl : b->wheels)
    {
        auto* w = static_cast<WheelCollider*>(impl->owner);
        Transform* t = w->transform();
        Vector3 up = t->up();
        Vector3 anchor = t->TransformPoint(w->center());
        float travelMax = w->suspensionDistance();
        RayFilter filter;
        filter.ignoreBody = b;
        filter.meetsLayer = impl->layer;
        RaycastHit hit;
        if (!Raycast(anchor, -up, travelMax + w->radius(), filter, hit))
        {
            UpdateAirborneWheel(w, dt);
            continue;
        }
        w->m_Grounded = true;
        w->m_HitCollider = hit.collider->Id();
        // With radius 0.5 and 0.3 of suspension, a hit at 0.6 means travel 0.1 and compression
        // 0.2. An anchor closer to the ground than the radius makes c exceed travelMax: the report
        // is clamped, but the spring below uses the full value.
        float travel = hit.distance - w->radius();
        float c = travelMax - travel;
        w->m_Compression = Mathf::Clamp(c, 0.0f, travelMax);

        btVector3 n = ToBt(hit.normal);
        Vector3 fwd = t->rotation() * (Quaternion::AngleAxis(w->steerAngle, Vector3::Up()) * Vector3::Forward());
        // Removes the part along the normal so that drive and brakes act within the ground plane.
        btVector3 f = ToBt(fwd) - n * n.dot(ToBt(fwd));
        if (f.length2() < 1e-8f)
            f = n.cross(ToBt(t->right()) * -1.0f); // wheel lying on its side: any rolling direction
        f.normalize();
        btVector3 s = n.cross(f);

        BodyImpl* ground = nullptr;
        btVector3 groundVelocity(0, 0, 0);
        // Slip is measured against the ground's own velocity at the contact, so a wheel can rest
        // on a moving platform. Kinematic ground supplies that velocity but is not pushed back.
        if (Rigidbody* gb = BodyOf(hit.collider); gb && gb->m_Impl->registered)
        {
            btRigidBody* grb = gb->m_Impl->rb.get();
            btVector3 gr = ToBt(hit.point) - grb->getCenterOfMassPosition();
            groundVelocity = grb->getLinearVelocity() + grb->getAngularVelocity().cross(gr);
            if (!gb->isKinematic())
                ground = gb->m_Impl.get();
        }

        w->m_Hit.point = hit.point;
        w->m_Hit.normal = hit.normal;
        w->m_Hit.forwardDir = FromBt(f);
        w->m_Hit.sidewaysDir = FromBt(s);
        // Left null so no pointer outlives its collider; GetGroundHit fills it from m_HitCollider.
        w->m_Hit.collider = nullptr;

        // Wheels beyond kMaxWheels keep their ground contact but do not push the body.
        if (count == kMaxWheels)
            continue;
        Work& k = work[count++];
        k.wheel = w;
        k.point = ToBt(hit.point);
        k.n = n;
        k.f = f;
        k.s = s;
        k.r = k.point - st.com;
        k.groundVelocity = groundVelocity;
        k.ground = ground;
        // Offset from the spring's rest point: compression 0.2 with target 0.5 of 0.3 gives 0.05.
        // Negative values would pull, which the solver rules out.
        k.C = c - w->targetPosition() * travelMax;
        k.kN = st.InverseMassAlong(n, k.r);
        k.kF = st.InverseMassAlong(f, k.r);
        k.kS = st.InverseMassAlong(s, k.r);
        k.compression = c;
        k.sideSlip = (st.PointVelocity(k.r) - groundVelocity).dot(s);
    }

    if (pushes)
    {
        // Each wheel sees the velocity changes made by the wheels before it, and further passes
        // let them settle. PN, PF and PS are running totals for the step; only the difference from
        // the previous total is applied.
        for (int it = 0; it < kIterations; ++it)
            for (int i = 0; i < count; ++i)
            {
                Work& k = work[i];
                const WheelCollider* w = k.wheel;
                // Suspension: implicit spring and damper, pushing only.
                if (k.kN > kTiny)
                {
                    float soft = dt * dt * w->spring() + dt * w->damper();
                    float u = (st.PointVelocity(k.r) - k.groundVelocity).dot(k.n);
                    // Solves for the impulse using the speed that will exist after it is applied,
                    // which keeps stiff springs stable. With dt 0.02, spring 35000 and damper
                    // 4500, soft is 14 + 90 = 104; for C 0.05, u 0 and kN 0.001 the first pass
                    // gives 35 / 1.104, about 31.7 N s.
                    float dP = (dt * w->spring() * k.C - soft * u - k.PN) / (1 + soft * k.kN);
                    // The total is clamped, not the change, so a later pass may take back some of
                    // an earlier push.
                    float PN = std::max(0.0f, k.PN + dP);
                    st.Apply(k.n * (PN - k.PN), k.r);
                    k.PN = PN;
                }
                // Grip across the wheel.
                if (k.kS > kTiny)
                {
                    // Grip depends on this pass's load, so the suspension must be solved first.
                    float limit = w->sidewaysFriction() * k.PN;
                    float vs = (st.PointVelocity(k.r) - k.groundVelocity).dot(k.s);
                    float PS = Mathf::Clamp(k.PS - vs / k.kS, -limit, limit);
                    st.Apply(k.s * (PS - k.PS), k.r);
                    k.PS = PS;
                }
                // Along the wheel: the drive, and a resistance that holds the wheel still
                // when it can (brakes and rolling resistance).
                if (k.kF > kTiny)
                {
                    float grip = w->forwardFriction() * k.PN;
                    k.drive = Mathf::Clamp(w->motorTorque / w->radius() * dt, -grip, grip);
                    float resist = std::min(grip, Mathf::Max(0.0f, w->brakeTorque) / w->radius() * dt +
                                                      w->rollingResistance() * k.PN);
                    // The resistance widens the drive into a range, and the solver picks the
                    // impulse in it that comes closest to stopping the wheel. Drive 10, resistance
                    // 4 and grip 12 allow 6 to 12. A wheel rolling forward fast ends at the low
                    // end; one that can be held gets just enough to stay still.
                    float lo = std::max(k.drive - resist, -grip), hi = std::min(k.drive + resist, grip);
                    float vf = (st.PointVelocity(k.r) - k.groundVelocity).dot(k.f);
                    float PF = Mathf::Clamp(k.PF - vf / k.kF, lo, hi);
                    st.Apply(k.f * (PF - k.PF), k.r);
                    k.PF = PF;
                }
            }
    }

    for (int i = 0; i < count; ++i)
    {
        Work& k = work[i];
        WheelCollider* w = k.wheel;
        btVector3 impulse = k.n * k.PN + k.f * k.PF + k.s * k.PS;
        if (pushes && impulse.length2() > 0)
        {
            // Dividing by dt makes a force that adds up to the solved impulse over the step.
            rb->applyForce(impulse / dt, k.r);
            if (k.ground)
            {
                btRigidBody* grb = k.ground->rb.get();
                grb->applyForce(-impulse / dt, k.point - grb->getCenterOfMassPosition());
                // A sleeping body would not respond to the force, so wake it.
                grb->activate();
            }
        }
        float vf = (st.PointVelocity(k.r) - k.groundVelocity).dot(k.f);
        // Rolling without slip: 10 m/s at radius 0.5 is 20 rad/s, about 191 rpm.
        float omega = vf / w->radius();
        // A wheel whose brake is at its limit while the aircraft still moves is locked.
        float brakeLimit = Mathf::Max(0.0f, w->brakeTorque) / w->radius() * dt;
        if (brakeLimit > 0 && Mathf::Abs(vf) > 0.05f && Mathf::Abs(k.PF - k.drive) >= brakeLimit * 0.999f)
            omega = 0;
        w->m_Hit.force = dt > 0 ? k.PN / dt : 0;
        // Zero for a rolling wheel, and the full ground speed when omega was set to 0.
        w->m_Hit.forwardSlip = vf - omega * w->radius();
        w->m_Hit.sidewaysSlip = k.sideSlip;
        w->m_Rpm = omega * 60 / (2 * Mathf::PI);
        w->m_SpinDegrees = Mathf::Repeat(w->m_SpinDegrees + omega * Mathf::Rad2Deg * dt, 360.0f);
    }
}
} // namespace sky
