#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneController.h"
#include "flight/BrakeButton.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/GameController.h"
#include "missions/AngleCheckpoint.h"
#include "missions/Quest.h"
#include "missions/StealthCheckpointQuest.h"

namespace sky
{
namespace
{
constexpr float kDisplaySpeedPerMetre = 3.25f;
// The aircraft's origin sits this far above the point its altitude ray starts from.
constexpr float kAltitudeRayOffset = 2.0f;

float HeadingOf(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

Vector3 Flat(Vector3 v)
{
    v.y = 0;
    return v;
}

bool HasTaggedChild(GameObject* g, const char* tag, bool activeOnly, GameObject** found = nullptr)
{
    if (!g)
        return false;
    if (g->CompareTag(tag) && (!activeOnly || g->activeInHierarchy()))
    {
        if (found)
            *found = g;
        return true;
    }
    for (Transform* c : g->transform()->children())
        if (HasTaggedChild(c->gameObject(), tag, activeOnly, found))
            return true;
    return false;
}
// The highest ground (or water) under the track ahead: a look ahead so hills are climbed
// before they are reached rather than when the altitude ray already reads them.
float GroundAhead(const Vector3& p, const Vector3& velocity)
{
    Vector3 dir = Flat(velocity);
    if (dir.Magnitude() < 1)
        return -Mathf::Infinity;
    dir = dir.Normalized();
    float highest = -Mathf::Infinity;
    LayerMask mask = Layers::GetMask({"Ground", "Water"});
    for (float d : {0.0f, 150.0f, 300.0f, 450.0f})
    {
        Vector3 at = p + dir * d;
        at.y = 2000;
        RaycastHit hit;
        if (Physics::Raycast(at, Vector3::Down(), hit, 4000, mask))
            highest = std::max(highest, hit.point.y);
    }
    return highest;
}
} // namespace

void Autopilot::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_CruiseHeight);
    SKY_FIELD(v, m_MaxBank);
    SKY_FIELD(v, m_HeadingGain);
    SKY_FIELD(v, m_MaxPitch);
    SKY_FIELD(v, m_GlideSlope);
    SKY_FIELD(v, m_FinalLength);
    SKY_FIELD(v, m_ApproachSpeed);
    SKY_FIELD(v, m_AngleRingDistance);
}

void Autopilot::SetThrottle(float value) { CrossPlatformInputManager::SetAxis("Throttle", Mathf::Clamp(value, -1.0f, 1.0f)); }

void Autopilot::SetBrake(bool on)
{
    if (on == m_Brake)
        return;
    m_Brake = on;
    on ? BrakeButton::Press() : BrakeButton::Release();
}

void Autopilot::Stick(AeroplaneController*, float bank, float climb)
{
    bank = Mathf::Clamp(bank, -m_MaxBank, m_MaxBank);
    climb = Mathf::Clamp(climb, -m_MaxPitch, m_MaxPitch);
    // Full deflection is the scheme's largest angle (80 degrees); up on the stick is nose down.
    CrossPlatformInputManager::SetAxis("Horizontal", Mathf::Clamp(bank / 80.0f, -1.0f, 1.0f));
    CrossPlatformInputManager::SetAxis("Vertical", Mathf::Clamp(-climb / 80.0f, -1.0f, 1.0f));
}

float Autopilot::HeightLimit() const
{
    if (auto* stealth = dynamic_cast<StealthCheckpointQuest*>(Quest::Existing()))
        return stealth->maxMissionHeight;
    return Mathf::Infinity;
}

Autopilot::Target Autopilot::Classify(GameObject* marker)
{
    Target t;
    if (!marker)
        return t;
    t.marker = marker;
    t.position = marker->transform()->position();
    Vector3 f = Flat(marker->transform()->forward());
    t.direction = f.Magnitude() > 1e-4f ? f.Normalized() : Vector3::Forward();
    GameObject* volume = nullptr;
    if (marker->CompareTag("AirportParking"))
        t.kind = Target::Kind::Parking;
    else if (HasTaggedChild(marker, "Airport", false, &volume))
        t.kind = Target::Kind::Runway;
    else if (HasTaggedChild(marker, "Mission", false, &volume) || HasTaggedChild(marker, "Coin", false, &volume))
    {
        t.kind = Target::Kind::Point;
        if (volume)
            t.position = volume->transform()->position();
        if (AngleCheckpoint* ring = marker->GetComponentInChildren<AngleCheckpoint>(true))
        {
            t.angleRing = true;
            // The ring wants the inner pivot (the negative of the aircraft's bank) at its target.
            float target = ring->m_TargetRot > 180 ? ring->m_TargetRot - 360 : ring->m_TargetRot;
            t.requiredBank = target;
        }
    }
    else
        t.kind = Target::Kind::Point;
    return t;
}

Autopilot::Target Autopilot::ChooseTarget(AeroplaneController* ac, Mission* m)
{
    if (!m || m->IsCompleted || m->IsFailed)
        return {};
    bool anyOrder = m->MissionType == Enums::MissionType::MultipleCheckpoints ||
                    m->MissionType == Enums::MissionType::BonusCoins;
    if (!anyOrder)
    {
        Objective* o = m->ObjectiveAt(m->CurrentAmount);
        return Classify(o ? o->InstantiatedCheckPointObject.Get() : nullptr);
    }
    // Any order: the nearest marker not yet flown through (coins hide their pick-up volume).
    Vector3 p = ac->transform()->position();
    Vector3 fwd = Flat(ac->transform()->forward()).Normalized();
    GameObject* best = nullptr;
    float bestCost = Mathf::Infinity;
    for (Objective& o : m->Objectives())
    {
        GameObject* g = o.InstantiatedCheckPointObject.Get();
        if (!g || !g->activeInHierarchy() || m_Passed.count(g->GetInstanceID()))
            continue;
        if (HasTaggedChild(g, "Coin", false) && !HasTaggedChild(g, "Coin", true))
            continue;
        Vector3 d = Flat(g->transform()->position() - p);
        // Markers behind cost a turn: prefer those ahead.
        float behind = Vector3::Dot(d.Normalized(), fwd) < 0.3f ? 1500.0f : 0.0f;
        float cost = d.Magnitude() + behind;
        if (cost < bestCost)
        {
            bestCost = cost;
            best = g;
        }
    }
    return Classify(best);
}

void Autopilot::FixedUpdate()
{
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    if (!ac)
        ac = FindObjectOfType<AeroplaneController>();
    if (!ac || ac->PlaneCrashed)
    {
        m_Phase = "idle";
        return;
    }
    Quest* quest = Quest::Existing();
    Mission* m = quest ? quest->m_Mission.Get() : nullptr;
    if (m && (m->IsCompleted || m->IsFailed))
    {
        Hold(ac);
        return;
    }
    if (!ac->m_HasTakenFlight)
    {
        TakeOff(ac);
        return;
    }
    Target t = ChooseTarget(ac, m);
    if (t.marker && t.marker->GetInstanceID() != m_LastMarker)
    {
        m_LastMarker = t.marker->GetInstanceID();
        m_LastDistance = 1e9f;
        m_OnFinal = false;
    }
    switch (t.kind)
    {
    case Target::Kind::None: Hold(ac); break;
    case Target::Kind::Point:
    {
        Vector3 p = ac->transform()->position();
        float d = Flat(t.position - p).Magnitude();
        // Passing a marker (closest approach behind us) marks it flown for the any-order kinds.
        if (d > m_LastDistance && m_LastDistance < 60)
            m_Passed.insert(t.marker->GetInstanceID());
        m_LastDistance = d;
        m_Phase = t.angleRing ? "angle ring" : "checkpoint";
        FlyTo(ac, t.position, -1, 0.7f);
        if (t.angleRing && d < m_AngleRingDistance)
        {
            float climb = CrossPlatformInputManager::GetAxis("Vertical") * -80.0f;
            // Bank angles read back as the ring does: a right bank raises the inner pivot's angle.
            Stick(ac, -t.requiredBank, climb);
            m_Phase = "angle ring bank";
        }
        break;
    }
    case Target::Kind::Runway:
    case Target::Kind::Parking: FlyApproach(ac, t); break;
    }
}

void Autopilot::TakeOff(AeroplaneController* ac)
{
    m_Phase = "take-off";
    SetBrake(false);
    SetThrottle(1);
    // A gentle pull once there is flying speed.
    Stick(ac, 0, ac->speed > 230 ? 8 : 0);
}

void Autopilot::Hold(AeroplaneController* ac)
{
    bool grounded = ac->Altitude < kAltitudeRayOffset + 2.5f;
    if (grounded)
    {
        m_Phase = "stopped";
        SetThrottle(-1);
        SetBrake(true);
        Stick(ac, 0, 0);
        return;
    }
    m_Phase = "hold";
    SetBrake(false);
    Vector3 ahead = ac->transform()->position() + Flat(ac->transform()->forward()).Normalized() * 1000.0f;
    FlyTo(ac, ahead, m_CruiseHeight, 0.6f);
}

void Autopilot::FlyTo(AeroplaneController* ac, const Vector3& point, float heightAboveGround, float throttle)
{
    SetBrake(false);
    Transform* tr = ac->transform();
    Vector3 p = tr->position();
    Rigidbody* rb = ac->GetRigidbody();
    Vector3 v = rb ? rb->velocity() : Vector3();
    float groundHeight = ac->Altitude - kAltitudeRayOffset;
    float ground = p.y - groundHeight;

    float wantedY = heightAboveGround >= 0 ? ground + heightAboveGround : point.y;
    float limit = HeightLimit();
    if (std::isfinite(limit))
        wantedY = std::min(wantedY, ground + limit * 0.55f);
    // Never lower than a safe height over the ground below and ahead.
    wantedY = std::max(wantedY, ground + 25.0f);
    wantedY = std::max(wantedY, GroundAhead(p, v) + 30.0f);

    float headingError = Mathf::DeltaAngle(HeadingOf(tr->forward()), HeadingOf(point - p));
    float bank = headingError * m_HeadingGain;
    float speed = std::max(20.0f, Flat(v).Magnitude());
    float wantedClimbRate = Mathf::Clamp((wantedY - p.y) * 0.4f, -10.0f, 10.0f);
    // A banked aircraft loses lift: more nose-up the steeper the bank.
    float climb = std::atan2(wantedClimbRate, speed) * Mathf::Rad2Deg + 0.8f * (wantedClimbRate - v.y) + 2.0f +
                  std::fabs(Mathf::Clamp(bank, -m_MaxBank, m_MaxBank)) * 0.12f;
    Stick(ac, bank, climb);
    SetThrottle(wantedY - p.y > 15 ? 1.0f : throttle);
}

void Autopilot::FlyApproach(AeroplaneController* ac, const Target& t)
{
    Transform* tr = ac->transform();
    Vector3 p = tr->position();
    Rigidbody* rb = ac->GetRigidbody();
    Vector3 v = rb ? rb->velocity() : Vector3();
    Vector3 d = t.direction;
    // Touch down this far before the marker's centre (a parking spot is stopped in).
    float touchdownBefore = t.kind == Target::Kind::Parking ? 260.0f : 120.0f;
    Vector3 aim = t.position - d * touchdownBefore;
    Vector3 rel = Flat(p - aim);
    float along = -Vector3::Dot(rel, d); // metres before the touchdown point (positive before it)
    Vector3 right = Vector3::Cross(Vector3::Up(), d);
    float cross = Vector3::Dot(rel, right);
    float headingToRunway = Mathf::DeltaAngle(HeadingOf(tr->forward()), HeadingOf(d));
    float groundHeight = ac->Altitude - kAltitudeRayOffset;
    bool grounded = groundHeight < 2.2f;

    if (!m_OnFinal)
    {
        bool aligned = along > 400 && along < m_FinalLength + 1200 && std::fabs(cross) < 250 &&
                       std::fabs(headingToRunway) < 35;
        if (aligned)
            m_OnFinal = true;
        else
        {
            m_Phase = "to final";
            Vector3 fix = aim - d * m_FinalLength;
            FlyTo(ac, fix, m_CruiseHeight, 0.6f);
            return;
        }
    }

    if (grounded || along < -30)
    {
        m_Phase = "rollout";
        Stick(ac, 0, 0);
        SetThrottle(-1);
        SetBrake(grounded);
        return;
    }
    m_Phase = "final";
    SetBrake(false);
    float track = HeadingOf(d) - Mathf::Clamp(cross * 0.25f, -30.0f, 30.0f);
    float headingError = Mathf::DeltaAngle(HeadingOf(tr->forward()), track);
    float bank = Mathf::Clamp(headingError * m_HeadingGain, -25.0f, 25.0f);
    float glideY = aim.y + 1.0f + std::max(0.0f, along) * std::tan(m_GlideSlope * Mathf::Deg2Rad);
    float speed = std::max(20.0f, Flat(v).Magnitude());
    float wantedClimbRate = Mathf::Clamp((glideY - p.y) * 0.5f, -8.0f, 4.0f);
    if (groundHeight < 8)
        wantedClimbRate = std::max(wantedClimbRate, -1.2f); // flare
    float climb = std::atan2(wantedClimbRate, speed) * Mathf::Rad2Deg + 0.8f * (wantedClimbRate - v.y) + 2.0f;
    Stick(ac, bank, climb);
    float speedError = m_ApproachSpeed - ac->speed;
    SetThrottle(groundHeight < 8 ? -1.0f : Mathf::Clamp(0.2f + speedError * 0.02f, -1.0f, 1.0f));
}
} // namespace sky
