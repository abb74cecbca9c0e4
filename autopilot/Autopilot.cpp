#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Ui.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl2Axis.h"
#include "flight/AiAeroplaneController.h"
#include "flight/BrakeButton.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/GameController.h"
#include "flight/HelicopterController.h"
#include "missions/AngleCheckpoint.h"
#include "missions/InteractionManager.h"
#include "missions/MissionColliderPesticide.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "missions/StealthCheckpointQuest.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"
#include "tutorials/TutorialController.h"

namespace sky
{
namespace
{
constexpr float kDisplaySpeedPerMetre = 3.25f;
// The aircraft's altitude ray starts this far above its origin.
constexpr float kAltitudeRayOffset = 2.0f;
// Height of the origin above the ground when the wheels stand on it, until the aircraft has
// been seen on its wheels (the trainer's), and the margin over it that still counts as down.
constexpr float kTrainerWheelHeight = 1.0f;
constexpr float kOnWheelsMargin = 0.5f;
// The most nose-up asked for while the wheels are on the runway (degrees).
constexpr float kRotation = 8.0f;
// A bounce this high above the wheels' height after touching down is a go-round, not a bounce.
constexpr float kBounce = 8.0f;
// How far ahead the ground is looked at, and how often.
constexpr float kLookAhead = 960;
constexpr float kLookStep = 60;
constexpr int kTerrainRefreshSteps = 5;

float HeadingOf(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

Vector3 Flat(Vector3 v)
{
    v.y = 0;
    return v;
}

Vector3 FlatUnit(const Vector3& v, const Vector3& fallback = Vector3::Forward())
{
    Vector3 f = Flat(v);
    return f.Magnitude() > 1e-4f ? f.Normalized() : fallback;
}

GameObject* TaggedInTree(GameObject* g, const char* tag)
{
    if (!g)
        return nullptr;
    if (g->CompareTag(tag))
        return g;
    for (Transform* c : g->transform()->children())
        if (GameObject* found = TaggedInTree(c->gameObject(), tag))
            return found;
    return nullptr;
}

// Half the length along its own forward of the box volume on `g` (0 without one).
float HalfLengthOf(GameObject* g)
{
    BoxCollider* box = g ? g->GetComponent<BoxCollider>() : nullptr;
    return box ? 0.5f * box->size().z * g->transform()->lossyScale().z : 0.0f;
}

float GroundAt(float x, float z)
{
    static const LayerMask mask = Layers::GetMask({"Ground", "Water"});
    RaycastHit hit;
    if (Physics::Raycast(Vector3(x, 3000, z), Vector3::Down(), hit, 6000, mask))
        return hit.point.y;
    return -1000;
}

// The bank that puts an angle ring in range: its window is compared as the ring reads banks
// back (0 up to 360, right bank positive), so near 0 only the side of the target counts.
// A bank on the small side of the window keeps the turn it starts short.
float RingBank(const AngleCheckpoint& ring)
{
    float target = ring.m_TargetRot > 180 ? ring.m_TargetRot - 360 : ring.m_TargetRot;
    float lo, hi;
    if (target >= 0)
    {
        lo = std::max(target - ring.m_Range, 0.0f);
        hi = target + ring.m_Range;
        return lo + 0.35f * (hi - lo);
    }
    lo = target - ring.m_Range;
    hi = std::min(target + ring.m_Range, 0.0f);
    return hi - 0.35f * (hi - lo);
}
} // namespace

void Autopilot::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_CruiseHeight);
    SKY_FIELD(v, m_Clearance);
    SKY_FIELD(v, m_CruiseSpeed);
    SKY_FIELD(v, m_MaxBank);
    SKY_FIELD(v, m_HeadingGain);
    SKY_FIELD(v, m_MaxClimbRate);
    SKY_FIELD(v, m_MaxSinkRate);
    SKY_FIELD(v, m_GlideSlope);
    SKY_FIELD(v, m_FinalLength);
    SKY_FIELD(v, m_ApproachSpeed);
    SKY_FIELD(v, m_TaxiSpeed);
    SKY_FIELD(v, m_AngleRingLead);
    SKY_FIELD(v, m_AnswerPrompts);
    SKY_FIELD(v, m_PromptReadTime);
}

void Autopilot::Update()
{
    if (m_AnswerPrompts)
        AnswerPrompt();
}

void Autopilot::AnswerPrompt()
{
    TutorialController* t = TutorialController::Existing();
    if (!t || !t->onGoingTutorial)
    {
        m_Prompt.clear();
        return;
    }
    if (t->m_CurrentTutorial != m_Prompt)
    {
        m_Prompt = t->m_CurrentTutorial;
        m_PromptShown = 0;
    }
    // Frozen prompts stop game time: a player reads them in real time.
    m_PromptShown += Time::unscaledDeltaTime();
    if (m_PromptShown < m_PromptReadTime)
        return;
    static const std::pair<const char*, const char*> kButtons[] = {{"BoosterTutorial", "Booster_LoopTheLoop"},
                                                                   {"SpeedMultiplierOn", "SpeedX2"},
                                                                   {"SpeedMultiplierOff", "SpeedX1"},
                                                                   {"BrakesAnimation", "Brake"},
                                                                   {"AltitudeTutorial", "OkayButton"}};
    for (const auto& [prompt, button] : kButtons)
        if (m_Prompt == prompt)
        {
            if (UI::IsRunning() && UI::CanPress(button))
                UI::Press(button);
            else
                TutorialInputs::Report(prompt);
            m_PromptShown = -1e9f; // once
            return;
        }
    TutorialInputs::Report(m_Prompt.c_str());
    m_PromptShown = -1e9f;
}

namespace
{
// The speed (m/s) at which the lift of a level aircraft carries its weight.
float LiftSpeed(float liftPerMass, float zeroLiftSpeed)
{
    auto lift = [&](float v) {
        float zeroLift = zeroLiftSpeed == 0 ? 0.0f : Mathf::Clamp01((v - zeroLiftSpeed) / (0.0f - zeroLiftSpeed));
        return v * v * liftPerMass * zeroLift;
    };
    float lo = 0, hi = zeroLiftSpeed > 0 ? zeroLiftSpeed : 1000.0f;
    // Lift grows then fades towards the zero-lift speed: the first crossing is the one.
    float peak = zeroLiftSpeed > 0 ? zeroLiftSpeed * 2 / 3 : hi;
    if (lift(peak) < 9.8f)
        return peak;
    hi = peak;
    for (int i = 0; i < 40; ++i)
    {
        float mid = 0.5f * (lo + hi);
        (lift(mid) < 9.8f ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

// The trainer the autopilot's speeds are set for (its flight-model values).
const float kTrainerLiftSpeed = LiftSpeed(0.002f, 300);
} // namespace

void Autopilot::ReadFigures(AeroplaneController* ac)
{
    Rigidbody* rb = ac->GetRigidbody();
    float mass = rb && rb->mass() > 0 ? rb->mass() : 1.0f;
    m_SpeedScale = LiftSpeed(ac->m_Lift / mass, ac->m_ZeroLiftSpeed) / kTrainerLiftSpeed;
    if (!(m_SpeedScale > 0.25f && m_SpeedScale < 4))
        m_SpeedScale = 1;
}

Autopilot::Sense Autopilot::Read(AeroplaneController* ac) const
{
    Sense s;
    s.ac = ac;
    Transform* t = ac->transform();
    s.position = t->position();
    Rigidbody* rb = ac->GetRigidbody();
    s.velocity = rb ? rb->velocity() : Vector3();
    s.speed = s.velocity.Magnitude();
    s.displaySpeed = s.speed * kDisplaySpeedPerMetre;
    s.heading = HeadingOf(t->forward());
    s.bank = ac->RollAngle * Mathf::Rad2Deg;
    s.height = ac->Altitude - kAltitudeRayOffset;
    // A tall undercarriage (the cargo plane's) stands higher than the usual wheels: how high
    // this one rides is learnt on the runway, and a wheel on the ground counts too.
    s.grounded = s.height < OnWheels() || (ac->WheelsGrounded && s.height < 4);
    return s;
}

void Autopilot::Apply(const Sense& s, const Command& c)
{
    float maxRoll = 80, maxPitch = 80;
    if (auto* pilot = s.ac->GetComponent<AeroplaneUserControl2Axis>())
    {
        maxRoll = std::max(1.0f, pilot->maxRollAngle);
        maxPitch = std::max(1.0f, pilot->maxPitchAngle);
    }
    float horizontal;
    if (s.grounded)
        horizontal = c.stick;
    else
    {
        // The stick sets a bank the aircraft only partly reaches: ask for more by the shortfall.
        float bank = c.bank + 0.6f * (c.bank - s.bank);
        horizontal = bank / maxRoll;
    }
    // Forward on the stick is nose down.
    CrossPlatformInputManager::SetAxis("Horizontal", Mathf::Clamp(horizontal, -1.0f, 1.0f));
    CrossPlatformInputManager::SetAxis("Vertical", Mathf::Clamp(-c.noseUp / maxPitch, -1.0f, 1.0f));
    // The slider's bottom is -1, its top 1; the aircraft's throttle follows its position.
    CrossPlatformInputManager::SetAxis("Throttle", Mathf::Clamp(c.throttle, 0.0f, 1.0f) * 2 - 1);
    if (c.brake != m_Brake)
    {
        m_Brake = c.brake;
        c.brake ? BrakeButton::Press() : BrakeButton::Release();
    }
}

float Autopilot::HeightLimit() const
{
    if (auto* stealth = dynamic_cast<StealthCheckpointQuest*>(Quest::Existing()))
        return stealth->maxMissionHeight;
    return Mathf::Infinity;
}

float Autopilot::BankFor(const Sense& s, float wantedHeading, float maxBank) const
{
    // The track, not the nose: it is where the aircraft goes.
    float track = s.speed > 15 ? HeadingOf(s.velocity) : s.heading;
    // Little bank near the ground or slow: a banked turn costs height.
    float limit = std::min(
        {maxBank, 6 + 0.8f * std::max(0.0f, s.height), std::max(12.0f, (AsTrainer(s.displaySpeed) - 150) * 0.25f)});
    return Mathf::Clamp(Mathf::DeltaAngle(track, wantedHeading) * m_HeadingGain, -limit, limit);
}

float Autopilot::ClimbRateFor(const Sense& s, float wantedY) const
{
    // Climbing costs speed: slow, only as much climb as keeps the aircraft flying.
    float climb = Mathf::Clamp((AsTrainer(s.displaySpeed) - 185) * 0.3f, 1.5f, m_MaxClimbRate);
    return Mathf::Clamp(0.35f * (wantedY - s.position.y), -m_MaxSinkRate, climb);
}

float Autopilot::NoseFor(const Sense& s, float wantedClimbRate)
{
    // Proportional-integral on the climb rate: the integral finds the attitude that the speed,
    // the bank and the engine power call for, which no fixed bias could.
    float error = wantedClimbRate - s.velocity.y;
    m_ClimbIntegral = Mathf::Clamp(m_ClimbIntegral + 0.6f * error * Time::deltaTime(), -10.0f, 14.0f);
    float path = std::atan2(wantedClimbRate, std::max(20.0f, s.speed)) * Mathf::Rad2Deg;
    return Mathf::Clamp(path + 0.6f * error + m_ClimbIntegral, -14.0f, 20.0f);
}

namespace
{
// The share of its engine an aircraft needs to hold a speed (metres a second) in level flight:
// the engine's pull balances the body's drag, which grows with the speed.
float LevelShare(float mass, float drag, float dragIncrease, float power, float v)
{
    return power > 0 ? mass * (drag + dragIncrease * v) * v / power : 1.0f;
}
} // namespace

float Autopilot::ThrottleFor(const Sense& s, float wantedDisplaySpeed) const
{
    // The trainer's setting, for another aircraft in the proportion of the engine it needs to
    // hold that speed: a slippery jet on the trainer's setting would run far too fast.
    float base = s.grounded ? 0.05f : 0.7f * LevelRatio(s, wantedDisplaySpeed);
    return Mathf::Clamp(base + 0.015f * (wantedDisplaySpeed - s.displaySpeed), 0.0f, 1.0f);
}

float Autopilot::LevelRatio(const Sense& s, float displaySpeed) const
{
    Rigidbody* rb = s.ac->GetRigidbody();
    if (!rb)
        return 1;
    float v = displaySpeed / kDisplaySpeedPerMetre;
    float vTrainer = AsTrainer(displaySpeed) / kDisplaySpeedPerMetre;
    float own = LevelShare(rb->mass(), s.ac->OriginalDrag(), s.ac->m_DragIncreaseFactor, s.ac->m_MaxEnginePower, v);
    float trainer = LevelShare(1, 0.2f, 0.001f, 40, vTrainer);
    return Mathf::Clamp(own / std::max(0.05f, trainer), 0.3f, 1.6f);
}

float Autopilot::TerrainFloor(const Sense& s, const Vector3& aim, float clearance, float alongReach)
{
    // Ahead along the track only as far as a turn away would take; towards the aim as far as
    // it is (what lies beyond it is not where the aircraft is going).
    if (++m_TerrainAge < kTerrainRefreshSteps)
        return m_TerrainFloorY + clearance;
    m_TerrainAge = 0;
    // A climb gradient the aircraft can hold at this speed, with a margin.
    float gradient = 0.4f * m_MaxClimbRate / std::max(40.0f, s.speed);
    Vector3 along = FlatUnit(s.speed > 20 ? s.velocity : s.ac->transform()->forward());
    Vector3 toAim = FlatUnit(aim - s.position, along);
    float reach[2] = {std::min({kLookAhead, 3.5f * std::max(40.0f, s.speed), alongReach}),
                      std::min(kLookAhead, Flat(aim - s.position).Magnitude() + kLookStep)};
    const Vector3 dirs[2] = {along, toAim};
    float floor = GroundAt(s.position.x, s.position.z);
    for (int k = 0; k < 2; ++k)
        for (float d = kLookStep; d <= reach[k]; d += kLookStep)
        {
            Vector3 at = s.position + dirs[k] * d;
            floor = std::max(floor, GroundAt(at.x, at.z) - d * gradient);
        }
    // In a turn, also along the curve it is flying: the straight line ahead misses the hill the
    // turn carries it into (at most a quarter turn ahead).
    if (std::fabs(m_TrackRate) > 3 && s.speed > 20)
    {
        float track = HeadingOf(s.velocity);
        Vector3 at = s.position;
        for (float d = kLookStep * 0.5f; d <= reach[0]; d += kLookStep * 0.5f)
        {
            float turned = Mathf::Clamp(m_TrackRate * d / s.speed, -90.0f, 90.0f);
            float h = (track + turned) * Mathf::Deg2Rad;
            at += Vector3(std::sin(h), 0, std::cos(h)) * (kLookStep * 0.5f);
            floor = std::max(floor, GroundAt(at.x, at.z) - d * gradient);
        }
    }
    m_TerrainFloorY = floor;
    return floor + clearance;
}

bool Autopilot::Reachable(const Sense& s, const Vector3& point, float radius) const
{
    // A point inside the circle of the tightest turn towards it can only be circled.
    Vector3 along = FlatUnit(s.speed > 15 ? s.velocity : s.ac->transform()->forward());
    Vector3 right = Vector3::Cross(Vector3::Up(), along);
    Vector3 to = Flat(point - s.position);
    Vector3 centre = right * (Vector3::Dot(to, right) >= 0 ? radius : -radius);
    return (to - centre).Magnitude() >= 0.95f * radius;
}

Autopilot::Target Autopilot::Classify(GameObject* marker, Mission* m, int objectiveIndex) const
{
    Target t;
    if (!marker)
        return t;
    t.marker = marker;
    t.position = marker->transform()->position();
    t.axis = FlatUnit(marker->transform()->forward());
    t.landingDirection = t.axis;
    Objective* objective = m ? m->ObjectiveAt(objectiveIndex) : nullptr;
    Enums::InteractableObjectType action =
        objective ? objective->InteractableObjectType : Enums::InteractableObjectType::None;
    if (AiAeroplaneController* ai = marker->GetComponentInChildren<AiAeroplaneController>(); ai && m)
    {
        t.aircraft = ai->gameObject();
        t.position = ai->transform()->position();
        t.axis = FlatUnit(ai->transform()->forward());
        if (Rigidbody* rb = ai->GetRigidbody())
            t.aircraftVelocity = rb->velocity();
        switch (m->MissionType)
        {
        case Enums::MissionType::AttackPlanes: t.kind = Target::Kind::Chase; break;
        case Enums::MissionType::Secrets: t.kind = Target::Kind::Follow, t.slotBack = 950; break;
        case Enums::MissionType::Escort: t.kind = Target::Kind::Follow, t.slotBack = 400; break;
        default:
            // Refuelling: the middle of the green zone trailing the tanker.
            t.kind = Target::Kind::Follow;
            t.slotBack = 150;
            t.slotUp = -4;
            if (GameObject* zone = TaggedInTree(marker, "MissionCubeArea"))
            {
                Vector3 local = ai->transform()->InverseTransformPoint(zone->transform()->position());
                t.slotBack = -local.z;
                t.slotUp = local.y;
            }
            break;
        }
        return t;
    }
    if (GameObject* zone = TaggedInTree(marker, "DropZone"))
    {
        // A drop run: into its zone, where the aircraft is held over the target.
        t.kind = Target::Kind::Ring;
        t.position = zone->transform()->position();
        t.touchdown.y = t.position.y;
        return t;
    }
    if (marker->GetComponent<MissionColliderPesticide>())
    {
        t.kind = Target::Kind::Spray;
        return t;
    }
    if (marker->CompareTag("TargetPosition") &&
        (action == Enums::InteractableObjectType::Drop || action == Enums::InteractableObjectType::DropOnce))
    {
        t.kind = Target::Kind::Drop;
        return t;
    }
    if (GameObject* bay = TaggedInTree(marker, "AirportLoading"))
    {
        // A loading bay: landed on and rolled into like a parking spot.
        t.kind = Target::Kind::Parking;
        t.position = bay->transform()->position();
        t.position.y = marker->transform()->position().y;
        t.halfLength = std::max(10.0f, HalfLengthOf(bay));
        t.touchdown = t.position - t.axis * (t.halfLength + 350);
        GameObject* location = objective ? objective->ObjectiveLocation.Get() : nullptr;
        if (Transform* hint = location ? location->transform()->Find("Touchdown") : nullptr)
        {
            t.touchdown = hint->position();
            t.landingDirection = FlatUnit(hint->forward(), t.axis);
        }
        t.touchdown.y = GroundAt(t.touchdown.x, t.touchdown.z);
        return t;
    }
    // A parking spot, or a rescue pad (come down onto it: its zone starts the film).
    if (marker->CompareTag("AirportParking") || TaggedInTree(marker, "Rescue"))
    {
        t.kind = Target::Kind::Parking;
        t.halfLength = std::max(10.0f, HalfLengthOf(marker));
        t.touchdown = t.position - t.axis * (t.halfLength + 350);
        Objective* o = m ? m->ObjectiveAt(objectiveIndex) : nullptr;
        GameObject* location = o ? o->ObjectiveLocation.Get() : nullptr;
        if (Transform* hint = location ? location->transform()->Find("Touchdown") : nullptr)
        {
            t.touchdown = hint->position();
            t.landingDirection = FlatUnit(hint->forward(), t.axis);
        }
    }
    else if (GameObject* zone = TaggedInTree(marker, "Airport"))
    {
        t.kind = Target::Kind::Runway;
        t.position = zone->transform()->position();
        t.halfLength = std::max(40.0f, HalfLengthOf(zone));
        // Touch down early in the zone so the roll-out ends inside it.
        t.touchdown = t.position - t.axis * (t.halfLength - std::min(120.0f, 0.4f * t.halfLength));
    }
    else if (GameObject* gate = TaggedInTree(marker, "Mission"))
    {
        t.kind = Target::Kind::Ring;
        t.position = gate->transform()->position();
        if (AngleCheckpoint* ring = marker->GetComponentInChildren<AngleCheckpoint>(true))
        {
            t.angleRing = true;
            t.ringBank = RingBank(*ring);
        }
    }
    else if (GameObject* pickup = TaggedInTree(marker, "Coin"))
    {
        t.kind = Target::Kind::Coin;
        t.position = pickup->transform()->position();
    }
    else
        t.kind = Target::Kind::Ring; // something to reach: fly through its centre
    t.touchdown.y = t.kind == Target::Kind::Ring || t.kind == Target::Kind::Coin
                        ? t.position.y
                        : GroundAt(t.touchdown.x, t.touchdown.z);
    return t;
}

Autopilot::Target Autopilot::ChooseTarget(const Sense& s, Mission* m)
{
    if (!m)
        return {};
    // A spraying mission offers its button near the field it counts next: in order.
    bool anyOrder = (m->MissionType == Enums::MissionType::MultipleCheckpoints && !m->HasConstantDrop) ||
                    m->MissionType == Enums::MissionType::BonusCoins;
    if (!anyOrder)
    {
        Objective* o = m->ObjectiveAt(m->CurrentAmount);
        return Classify(o ? o->InstantiatedCheckPointObject.Get() : nullptr, m, m->CurrentAmount);
    }
    // A count that went up while the aircraft was at its ring means that ring is flown.
    if (m->CurrentAmount > m_LastCount && m_TargetId)
        for (Objective& o : m->Objectives())
            if (GameObject* g = o.InstantiatedCheckPointObject.Get(); g && g->GetInstanceID() == m_TargetId)
                if (Flat(g->transform()->position() - s.position).Magnitude() < 120)
                    m_Passed.insert(m_TargetId);
    m_LastCount = m->CurrentAmount;

    // Any order: the cheapest marker not yet flown, counting a turn as distance; the marker
    // being flown to stays chosen unless another is clearly cheaper.
    float track = s.speed > 15 ? HeadingOf(s.velocity) : s.heading;
    auto pick = [&](bool skipPassed, int& index, float& currentCost) {
        GameObject* best = nullptr;
        float bestCost = Mathf::Infinity;
        currentCost = Mathf::Infinity;
        int i = -1;
        for (Objective& o : m->Objectives())
        {
            ++i;
            GameObject* g = o.InstantiatedCheckPointObject.Get();
            if (!g || !g->activeInHierarchy())
                continue;
            if (GameObject* coin = TaggedInTree(g, "Coin"); coin && !coin->activeInHierarchy())
                continue;
            if (skipPassed && m_Passed.count(g->GetInstanceID()))
                continue;
            Vector3 d = Flat(g->transform()->position() - s.position);
            float turn = std::fabs(Mathf::DeltaAngle(track, HeadingOf(d)));
            float cost = d.Magnitude() + 4.0f * turn;
            if (g->GetInstanceID() == m_TargetId)
                currentCost = cost;
            if (cost < bestCost)
            {
                bestCost = cost;
                best = g;
                index = i;
            }
        }
        if (best && currentCost < 1.3f * bestCost && best->GetInstanceID() != m_TargetId)
        {
            // Keep the one being flown to.
            int j = -1;
            for (Objective& o : m->Objectives())
            {
                ++j;
                if (GameObject* g = o.InstantiatedCheckPointObject.Get(); g && g->GetInstanceID() == m_TargetId)
                {
                    index = j;
                    return g;
                }
            }
        }
        return best;
    };
    int index = -1;
    float currentCost = 0;
    GameObject* best = pick(true, index, currentCost);
    if (!best && !m_Passed.empty())
    {
        // Every ring flown and still short of the count: rings count again.
        m_Passed.clear();
        best = pick(true, index, currentCost);
    }
    return Classify(best, m, index);
}

void Autopilot::FixedUpdate()
{
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    if (!ac)
        ac = FindObjectOfType<AeroplaneController>();
    if (m_ActionHeld)
        ReleaseAction();
    if (!ac || ac->PlaneCrashed || ac->m_Immobilized)
    {
        m_Phase = "idle";
        // Held over a drop run's target: the drop (or the water) goes at once.
        Quest* q = Quest::Existing();
        Mission* held = q ? q->m_Mission.Get() : nullptr;
        MissionsManager* mm = MissionsManager::Existing();
        InteractionManager* im = mm ? mm->interactionManager.Get() : nullptr;
        GameObject* spray = im ? im->CurrentConstantDrop() : nullptr;
        bool pouring = spray && spray->activeInHierarchy();
        if (ac && !ac->PlaneCrashed && held && held->MissionType != Enums::MissionType::AttackPlanes &&
            StaticVariables::DropAnimActive && ActionOffered() && !pouring && Time::time() - m_LastActionTime > 1)
        {
            m_Phase = "drop run";
            PressAction();
        }
        return;
    }
    if (ac->GetInstanceID() != m_AircraftId)
    {
        // A new aircraft (a restart): nothing learnt about the last one applies.
        m_AircraftId = ac->GetInstanceID();
        m_HaveTakeOffHeading = false;
        m_ClimbIntegral = 0;
        m_TargetId = 0;
        m_LastCount = 0;
        m_Passed.clear();
        m_TerrainAge = kTerrainRefreshSteps;
        m_LiftIntegral = 0;
        m_WheelHeight = kTrainerWheelHeight;
        m_Landed = false;
        m_FollowIntegral = 0;
    }
    ReadFigures(ac);
    // How fast the track turns (degrees a second, smoothed): where a turn is taking it.
    if (Rigidbody* rb = ac->GetRigidbody(); rb && rb->velocity().Magnitude() > 20 && Time::deltaTime() > 0)
    {
        float track = HeadingOf(rb->velocity());
        if (m_HaveTrack)
            m_TrackRate += (Mathf::DeltaAngle(m_LastTrack, track) / Time::deltaTime() - m_TrackRate) * 0.3f;
        m_LastTrack = track;
        m_HaveTrack = true;
    }
    else
    {
        m_HaveTrack = false;
        m_TrackRate = 0;
    }
    // Standing on its wheels before the take-off: how high its origin rides over the ground.
    if (!ac->m_HasTakenFlight && ac->WheelsGrounded)
        if (Rigidbody* rb = ac->GetRigidbody(); rb && rb->velocity().Magnitude() < 5)
            m_WheelHeight = Mathf::Clamp(ac->Altitude - kAltitudeRayOffset, 0.2f, 6.0f);
    Sense s = Read(ac);
    Command c;
    Quest* quest = Quest::Existing();
    Mission* m = quest ? quest->m_Mission.Get() : nullptr;
    if (HelicopterController* heli = ac->GetComponent<HelicopterController>())
    {
        FlyHelicopter(s, *heli, m);
        return;
    }
    if (m && (m->IsCompleted || m->IsFailed))
        Hold(s, c);
    else if (!ac->m_HasTakenFlight)
    {
        // Standing again (after a loading): the take-off is along the way it faces now.
        if (s.grounded && s.displaySpeed < 20)
            m_HaveTakeOffHeading = false;
        TakeOff(s, c);
    }
    else
    {
        Target t = ChooseTarget(s, m);
        NoteTarget(s, t);
        switch (t.kind)
        {
        case Target::Kind::None: Hold(s, c); break;
        case Target::Kind::Ring:
        case Target::Kind::Coin: FlyRing(s, t, c); break;
        case Target::Kind::Runway:
        case Target::Kind::Parking: FlyLanding(s, t, c); break;
        case Target::Kind::Drop: FlyDrop(s, t, c); break;
        case Target::Kind::Spray: FlySpray(s, t, c); break;
        case Target::Kind::Follow: FlyFollow(s, t, c); break;
        case Target::Kind::Chase: FlyChase(s, t, c); break;
        }
    }
    Apply(s, c);
}

void Autopilot::NoteTarget(const Sense& s, const Target& t)
{
    uint64_t id = t.marker ? t.marker->GetInstanceID() : 0;
    if (id == m_TargetId)
        return;
    m_TargetId = id;
    m_TargetSide = Vector3::Dot(Flat(t.position - s.position), t.axis) >= 0 ? 1.0f : -1.0f;
    m_TargetAxis = FlatUnit(t.position - s.position, t.axis);
    m_OnFinal = false;
    m_Landed = false;
    m_Extending = false;
    m_Outbound = false;
    m_TerrainAge = kTerrainRefreshSteps;
}

float Autopilot::OnWheels() const { return m_WheelHeight + kOnWheelsMargin; }

void Autopilot::TakeOff(const Sense& s, Command& c)
{
    m_Phase = "take-off";
    if (!m_HaveTakeOffHeading)
    {
        m_TakeOffHeading = s.heading;
        m_HaveTakeOffHeading = true;
    }
    float error = Mathf::DeltaAngle(s.heading, m_TakeOffHeading);
    c.stick = Mathf::Clamp(error * 0.01f, -0.1f, 0.1f);
    c.bank = BankFor(s, m_TakeOffHeading, 4);
    // Lift off once there is flying speed, then climb away on the runway heading. While the
    // mission holds the pitch back (until a set speed), asking for it would only wind the climb
    // controller up and pitch the nose up hard the moment it is handed over.
    GameController* gc = GameController::Instance.Get();
    bool pitchHeld = gc && gc->m_UseAccessSettings && gc->noPitchAccess;
    if (AsTrainer(s.displaySpeed) > 235 && !pitchHeld)
        c.noseUp = NoseFor(s, m_MaxClimbRate * 0.6f);
    else
    {
        c.noseUp = 0;
        m_ClimbIntegral = 0;
    }
    // On the wheels a gentle rotation: a long fuselage pitched up further meets the runway.
    if (s.grounded)
        c.noseUp = std::min(c.noseUp, kRotation);
    c.throttle = 1;
}

void Autopilot::Hold(const Sense& s, Command& c)
{
    if (s.grounded)
    {
        m_Phase = "stopped";
        c.throttle = 0;
        c.brake = true;
        return;
    }
    m_Phase = "hold";
    Vector3 ahead = s.position + FlatUnit(s.velocity, FlatUnit(s.ac->transform()->forward())) * 1000.0f;
    float ground = s.position.y - s.height;
    float wanted = std::max(ground + m_CruiseHeight, TerrainFloor(s, ahead, m_Clearance));
    c.bank = BankFor(s, HeadingOf(ahead - s.position), m_MaxBank);
    c.noseUp = NoseFor(s, ClimbRateFor(s, wanted));
    c.throttle = ThrottleFor(s, CruiseSpeed());
}

void Autopilot::FlyRing(const Sense& s, const Target& t, Command& c)
{
    m_Phase.clear();
    Vector3 toRing = Flat(t.position - s.position);
    // A coin has no axis of its own: the line it was first seen along serves.
    Vector3 axis = t.kind == Target::Kind::Coin ? m_TargetAxis : t.axis;
    // Distance to the ring's plane along the side it is approached from; negative once past.
    float ahead = Vector3::Dot(toRing, axis) * m_TargetSide;
    if (ahead < -150)
    {
        // Flown past without it counting: come round and take it from this side.
        m_TargetSide = -m_TargetSide;
        ahead = -ahead;
    }
    Vector3 approach = axis * m_TargetSide;
    float offAxis = std::fabs(Vector3::Dot(toRing, Vector3::Cross(Vector3::Up(), approach)));
    float track = s.speed > 15 ? HeadingOf(s.velocity) : s.heading;
    float bearing = std::fabs(Mathf::DeltaAngle(track, HeadingOf(toRing)));
    // About the tightest turn at the largest bank (it turns some 35 degrees a second).
    float radius = std::max(100.0f, s.speed / 0.6f);
    Vector3 aim;
    // Once it has gone out to come round, it goes all the way: turning back half way only
    // meets the marker too close again, and a fast aircraft would circle it for good.
    if (m_Extending && ahead > 2 * radius + offAxis + 100)
        m_Extending = false;
    if (m_Extending)
    {
        aim = t.position - approach * (2.5f * radius + offAxis + 200);
        m_Phase = "extend";
    }
    else if (ahead > 2 * radius + offAxis)
    {
        // Room to line up: follow the ring's axis from a point on it ahead, further ahead the
        // further off it the aircraft is, so the track bends onto the axis without circling.
        float lead = Mathf::Clamp(1.5f * offAxis, 150.0f, 500.0f);
        aim = t.position - approach * std::max(ahead - lead, 0.0f);
    }
    else if (ahead > 40 && bearing < 70 && Reachable(s, t.position, radius))
        aim = t.position; // close, but ahead and within a turn: straight at it
    else if (ahead <= 40 && bearing < 60)
        aim = t.position + approach * 150.0f; // through it
    else
    {
        // Too close to turn onto it: out along its axis, then back.
        aim = t.position - approach * (2.5f * radius + offAxis + 200);
        m_Phase = "extend";
        m_Extending = true;
    }
    float distance = toRing.Magnitude();

    // Down to the ring's height, but never into the ground ahead; close to the ring only as
    // much clearance as the ring itself has.
    float ringGround = GroundAt(t.position.x, t.position.z);
    float clearance = m_Clearance;
    if (distance < 700)
        clearance = std::min(clearance, std::max(8.0f, t.position.y - ringGround - 8));
    // Straight at a marker the ground beyond it does not count: the aircraft turns for the
    // next one there.
    float reach = bearing < 30 ? distance + 60 : Mathf::Infinity;
    float wanted = std::max(t.position.y, TerrainFloor(s, aim, clearance, reach));
    float limit = HeightLimit();
    if (std::isfinite(limit))
        wanted = std::min(wanted, s.position.y - s.height + 0.7f * limit);

    c.bank = BankFor(s, HeadingOf(aim - s.position), m_MaxBank);
    float climb = ClimbRateFor(s, wanted);
    // Coming in high over the ground round a ring set low: down more steeply in the last
    // stretch, or it passes over the gate.
    if (m_Phase != "extend" && distance < 3 * radius && s.position.y > wanted + 15)
        climb = std::max(0.5f * (wanted - s.position.y), -1.6f * m_MaxSinkRate);
    c.noseUp = NoseFor(s, climb);
    // Slower near angle rings (less drift while banked) and among close markers (tighter turns).
    bool slow = (t.angleRing && distance < 900) || distance < 500;
    c.throttle = ThrottleFor(s, slow ? std::min(Fly(250), CruiseSpeed()) : CruiseSpeed());
    if (m_Phase != "extend")
        m_Phase = t.kind == Target::Kind::Coin ? "coin" : (t.angleRing ? "angle ring" : "checkpoint");

    if (t.angleRing)
    {
        // Roll to the ring's bank just before the gate (its trigger meets the aircraft's a few
        // metres before the plane): held longer, the bank would turn the aircraft off its line.
        float closing = std::max(20.0f, Vector3::Dot(s.velocity, approach));
        float timeToGate = (ahead - 8) / closing;
        if (ahead > -10 && timeToGate < m_AngleRingLead)
        {
            c.bank = t.ringBank;
            m_Phase = "angle ring bank";
        }
    }
}

void Autopilot::FlyLanding(const Sense& s, const Target& t, Command& c)
{
    const Vector3& f = t.landingDirection;
    Vector3 right = Vector3::Cross(Vector3::Up(), f);
    Vector3 rel = Flat(s.position - t.touchdown);
    float before = -Vector3::Dot(rel, f); // metres before the touchdown point
    float cross = Vector3::Dot(rel, right);
    // Once down on the runway a bounce is ridden out, wings level and the engine idle.
    if (m_Landed && (s.height > m_WheelHeight + kBounce || std::fabs(cross) > 60))
        m_Landed = false;
    if (s.grounded || m_Landed)
    {
        if (m_Landed || (before < 300 && std::fabs(cross) < 40))
        {
            m_Landed = true;
            RollOut(s, t, c);
        }
        else
        {
            // Down short of the runway (a field, a beach): open up and fly off again.
            m_Phase = "take-off";
            c.stick =
                Mathf::Clamp(Mathf::DeltaAngle(s.heading, HeadingOf(t.touchdown - s.position)) * 0.01f, -0.1f, 0.1f);
            c.noseUp = AsTrainer(s.displaySpeed) > 235 ? NoseFor(s, m_MaxClimbRate * 0.6f) : 0;
            c.throttle = 1;
        }
        return;
    }
    float track = s.speed > 15 ? HeadingOf(s.velocity) : s.heading;
    float alignment = std::fabs(Mathf::DeltaAngle(track, HeadingOf(f)));
    float glide = std::tan(m_GlideSlope * Mathf::Deg2Rad);
    float glideY = t.touchdown.y + OnWheels() + std::max(0.0f, before) * glide;
    // The circuit grows with the aircraft's speed (its turns are as wide as it is fast).
    const float finalLength = Far(m_FinalLength);
    if (m_OnFinal && (before < -150 || std::fabs(cross) > Far(150) || alignment > 60))
        m_OnFinal = false; // gone wrong: round again
    if (!m_OnFinal && before > Far(200) && before < finalLength + Far(400) &&
        std::fabs(cross) < Far(45) + 0.1f * before && alignment < 35)
        m_OnFinal = true;

    if (!m_OnFinal)
    {
        m_Phase = "to final";
        // Out on the approach side the centre line is followed from a point on it ahead,
        // further ahead the further off it the aircraft is, so the track bends onto it without
        // circling. From inside the final's start or beyond the runway, first out to a point
        // abeam and beyond it, on the side the aircraft is on (or over the lower ground).
        Vector3 fix = t.touchdown - f * finalLength;
        float beyondFix = before - finalLength;
        Vector3 aim;
        // The way out past the fix is flown to its end (its side kept): turning in as soon as
        // the fix is behind brings an aircraft with wide turns round onto the line too close to
        // line up, and it would circle there.
        if (m_Outbound && beyondFix > Far(300))
            m_Outbound = false;
        if (beyondFix > -Far(100) && !m_Outbound)
            aim = t.touchdown +
                  f * (std::min(-before + Mathf::Clamp(1.2f * std::fabs(cross), Far(250), Far(800)), -Far(200)));
        else
        {
            if (!m_Outbound)
            {
                m_OutboundSide = cross >= 0 ? 1.0f : -1.0f;
                if (std::fabs(cross) < Far(60))
                {
                    Vector3 r = fix - f * Far(600) + right * Far(450), l = fix - f * Far(600) - right * Far(450);
                    m_OutboundSide = GroundAt(r.x, r.z) <= GroundAt(l.x, l.z) ? 1.0f : -1.0f;
                }
                m_Outbound = true;
            }
            aim = fix - f * Far(600) + right * (Far(450) * m_OutboundSide);
        }
        float ground = s.position.y - s.height;
        float wanted = std::max(t.touchdown.y + OnWheels() + finalLength * glide, TerrainFloor(s, aim, m_Clearance));
        if (beyondFix < -Far(100))
            wanted = std::max(wanted, ground + 0.7f * m_CruiseHeight);
        c.bank = BankFor(s, HeadingOf(aim - s.position), m_MaxBank);
        c.noseUp = NoseFor(s, ClimbRateFor(s, wanted));
        c.throttle =
            ThrottleFor(s, before < 2.5f * finalLength && before > 0 ? Fly(m_ApproachSpeed + 40) : CruiseSpeed());
        return;
    }

    bool flare = s.height < m_WheelHeight + 6;
    m_Phase = flare ? "flare" : "final";
    // A point on the centre line ahead, so the track closes on it.
    Vector3 aim = t.touchdown + f * (std::max(Far(200), 0.5f * before) - before);
    c.bank = BankFor(s, HeadingOf(aim - s.position), 15);
    float closing = std::max(20.0f, Vector3::Dot(s.velocity, f));
    float climb = Mathf::Clamp(-closing * glide + 0.5f * (glideY - s.position.y), -8.0f, 4.0f);
    c.throttle = ThrottleFor(s, Fly(m_ApproachSpeed));
    if (flare)
    {
        // Flare: sink ever slower onto the wheels, engine idle.
        climb = -std::max(0.6f, 0.3f * (s.height - m_WheelHeight + kTrainerWheelHeight));
        c.throttle = 0;
    }
    c.noseUp = NoseFor(s, climb);
    c.brake = s.displaySpeed > Fly(m_ApproachSpeed + 60);
}

void Autopilot::RollOut(const Sense& s, const Target& t, Command& c)
{
    const Vector3& f = t.landingDirection;
    // Steering on the wheels: a little stick turns the nose.
    // The nose's turn rate damps it: a nimble aircraft taxiing slowly would otherwise swing past
    // the heading and spin on the spot.
    Rigidbody* rb = s.ac->GetRigidbody();
    float yawRate = rb ? rb->angularVelocity().y * Mathf::Rad2Deg : 0.0f;
    auto steer = [&](const Vector3& towards) {
        float error = Mathf::DeltaAngle(s.heading, HeadingOf(towards - s.position));
        c.stick = Mathf::Clamp(error * 0.012f - yawRate * 0.03f, -0.22f, 0.22f);
    };
    if (t.kind == Target::Kind::Runway)
    {
        // Along the centre line; full brakes once inside the zone, which reports when slow.
        float alongFromTouchdown = Vector3::Dot(Flat(s.position - t.touchdown), f);
        steer(t.touchdown + f * (alongFromTouchdown + 80));
        float intoZone = Vector3::Dot(Flat(s.position - t.position), t.axis) + t.halfLength;
        if (intoZone < 15)
        {
            m_Phase = "taxi";
            c.throttle = ThrottleFor(s, m_TaxiSpeed + 20);
            c.brake = s.displaySpeed > m_TaxiSpeed + 60;
        }
        else
        {
            m_Phase = "rollout";
            c.throttle = 0;
            c.brake = true;
        }
        return;
    }
    // A parking spot: brake down to taxiing speed, then taxi into the spot and stop there
    // (it reports once the aircraft is slow inside it).
    float distance = Flat(t.position - s.position).Magnitude();
    // Slower the nearer the spot: it counts the aircraft only once it is nearly stopped.
    float wanted = Mathf::Clamp(18 + 0.4f * (distance - 20), 18.0f, m_TaxiSpeed);
    if (s.displaySpeed > m_TaxiSpeed + 25)
    {
        m_Phase = "rollout";
        float alongFromTouchdown = Vector3::Dot(Flat(s.position - t.touchdown), f);
        steer(t.touchdown + f * (alongFromTouchdown + 80));
        c.throttle = 0;
        c.brake = true;
        return;
    }
    m_Phase = "taxi";
    steer(t.position);
    c.throttle = ThrottleFor(s, wanted);
    c.brake = s.displaySpeed > wanted + 12;
}
} // namespace sky

namespace sky
{
void Autopilot::FlyHelicopter(const Sense& s, HelicopterController& heli, Mission* m)
{
    // Where to: the current marker, or a hover where it is once the mission is over.
    Vector3 goal = s.position;
    bool land = false, through = false;
    Vector3 axis;
    if (!m || m->IsCompleted || m->IsFailed)
    {
        land = true;
        m_Phase = "heli hover";
    }
    else
    {
        Target t = ChooseTarget(s, m);
        NoteTarget(s, t);
        if (t.kind == Target::Kind::None)
            m_Phase = "heli hover";
        else
        {
            goal = t.position;
            land = t.kind == Target::Kind::Parking || t.kind == Target::Kind::Runway;
            through = !land;
            axis = t.axis * m_TargetSide;
            m_Phase = land ? "heli to pad" : "heli to marker";
        }
    }

    Vector3 to = Flat(goal - s.position);
    if (through)
    {
        // A ring is flown through along its axis: towards a point on the axis before it, then
        // through it.
        float ahead = Vector3::Dot(to, axis);
        float off = std::fabs(Vector3::Dot(to, Vector3::Cross(Vector3::Up(), axis)));
        if (ahead > 60 + off)
            goal = goal - axis * std::max(0.0f, ahead - Mathf::Clamp(1.5f * off, 40.0f, 200.0f));
        else
            goal = goal + axis * 80.0f;
        to = Flat(goal - s.position);
    }
    float distance = to.Magnitude();
    Vector3 forward = FlatUnit(s.ac->transform()->forward());
    float forwardSpeed = Vector3::Dot(s.velocity, forward);
    float headingError = distance > 4 ? Mathf::DeltaAngle(s.heading, HeadingOf(to)) : 0.0f;

    // Speed over the ground: slower the nearer a pad, and only when facing the way to go.
    float wanted =
        land ? Mathf::Clamp(0.35f * (distance - 3), 0.0f, 45.0f) : Mathf::Clamp(0.3f * distance, 15.0f, 45.0f);
    if (std::fabs(headingError) > 35)
        wanted = std::min(wanted, 6.0f);
    float stickForward = Mathf::Clamp(0.12f * (wanted - forwardSpeed), -1.0f, 1.0f);
    float stickSide = Mathf::Clamp(headingError / 30.0f, -1.0f, 1.0f);

    // Height: over the ground and anything ahead, down to the marker's height near it, and
    // straight down onto a pad once over it and slow.
    float ground = s.position.y - s.height;
    float floor = TerrainFloor(s, goal, 30);
    float wantedY = std::max(ground + 45, floor);
    if (land)
    {
        float padY = goal.y;
        wantedY =
            std::max(std::max(padY + 12 + 0.12f * distance, floor), std::min(wantedY, padY + 12 + 0.12f * distance));
    }
    else if (through && distance < 400)
        wantedY = std::max(goal.y, floor - 10);
    float wantedClimb = Mathf::Clamp(0.5f * (wantedY - s.position.y), -6.0f, 8.0f);
    bool overPad = land && distance < 8 && s.speed < 6;
    if (overPad)
    {
        wantedClimb = -Mathf::Clamp(0.4f * s.height, 1.0f, 6.0f);
        m_Phase = m && !m->IsCompleted && !m->IsFailed ? "heli landing" : "heli hover";
    }

    // Engine force: what carries the weight at this height and tilt (the forward push of a
    // tilted body also presses it down), plus the climb asked for.
    float up = heli.EffectiveHeight > 0 ? 1 - Mathf::Clamp01(s.position.y / heli.EffectiveHeight) : 1.0f;
    float tiltX = heli.hTilt.x * Mathf::Deg2Rad, tiltY = heli.hTilt.y * Mathf::Deg2Rad;
    float push = std::max(0.0f, heli.hMove.y) * heli.ForwardForce * std::sin(std::max(0.0f, tiltY));
    float carry = (9.8f + push) / std::max(0.2f, up * std::cos(tiltX) * std::cos(tiltY));
    float climbError = wantedClimb - s.velocity.y;
    m_LiftIntegral = Mathf::Clamp(m_LiftIntegral + 0.8f * climbError * Time::deltaTime(), -4.0f, 4.0f);
    float force = carry + 1.6f * climbError + m_LiftIntegral;
    if (overPad && s.grounded)
        force = 0; // down: the engine to idle
    float maxForce = heli.MaxEngineForce > 0 ? heli.MaxEngineForce : 1.0f;

    CrossPlatformInputManager::SetAxis("Horizontal", stickSide);
    CrossPlatformInputManager::SetAxis("Vertical", stickForward);
    CrossPlatformInputManager::SetAxis("Throttle", Mathf::Clamp01(force / maxForce) * 2 - 1);
}

bool Autopilot::LinedUp(const Sense& s, const Vector3& point) const
{
    // Low over a target only on the run-in: ahead, close, and on the track.
    Vector3 d = Flat(point - s.position);
    Vector3 dir = FlatUnit(s.velocity, FlatUnit(s.ac->transform()->forward()));
    float along = Vector3::Dot(d, dir);
    float across = (d - dir * along).Magnitude();
    return along > -30 && along < 800 && across < 0.15f * std::max(along, 0.0f) + 25;
}

bool Autopilot::ActionOffered()
{
    MissionsManager* mm = MissionsManager::Existing();
    InteractionManager* im = mm ? mm->interactionManager.Get() : nullptr;
    return im && im->ActionOffered();
}

void Autopilot::PressAction()
{
    CrossPlatformInputManager::SetButtonDown("Action");
    m_ActionHeld = true;
    m_LastActionTime = Time::time();
}

void Autopilot::ReleaseAction()
{
    CrossPlatformInputManager::SetButtonUp("Action");
    m_ActionHeld = false;
}

void Autopilot::FlyDrop(const Sense& s, const Target& t, Command& c)
{
    // Over the target along the line it was first seen on, low enough for the crate to land
    // where it is let go (it falls straight down).
    Target over = t;
    over.kind = Target::Kind::Ring;
    over.position = t.position + Vector3::Up() * (LinedUp(s, t.position) ? 45.0f : 100.0f);
    over.axis = m_TargetAxis;
    FlyRing(s, over, c);
    m_Phase = "drop";
    Vector3 d = Flat(t.position - s.position);
    Vector3 dir = FlatUnit(s.velocity, FlatUnit(s.ac->transform()->forward()));
    float along = Vector3::Dot(d, dir);
    float across = (d - dir * along).Magnitude();
    if (ActionOffered() && along < 2.5f && along > -12 && across < 12 && Time::time() - m_LastActionTime > 2)
    {
        m_Phase = "drop release";
        PressAction();
    }
}

void Autopilot::FlySpray(const Sense& s, const Target& t, Command& c)
{
    Target over = t;
    over.kind = Target::Kind::Ring;
    over.position = t.position + Vector3::Up() * (LinedUp(s, t.position) ? 20.0f : 80.0f);
    over.axis = m_TargetAxis;
    FlyRing(s, over, c);
    m_Phase = "spray";
    MissionsManager* mm = MissionsManager::Existing();
    InteractionManager* im = mm ? mm->interactionManager.Get() : nullptr;
    GameObject* spray = im ? im->CurrentConstantDrop() : nullptr;
    bool on = spray && spray->activeInHierarchy();
    if (!on && ActionOffered() && Time::time() - m_LastActionTime > 1)
    {
        m_Phase = "spray on";
        PressAction();
    }
}

void Autopilot::FlyFollow(const Sense& s, const Target& t, Command& c)
{
    m_Phase = "follow";
    Vector3 tv = t.aircraftVelocity;
    Vector3 fwd = FlatUnit(tv, t.axis);
    Vector3 slot = t.position - fwd * t.slotBack + Vector3::Up() * t.slotUp;
    Vector3 toSlot = Flat(slot - s.position);
    float along = Vector3::Dot(toSlot, fwd);
    float gap = toSlot.Magnitude();
    // Aim ahead of the slot on the leader's line: the track closes onto the line, not the point.
    float lead = Mathf::Clamp(0.6f * gap, 180.0f, 700.0f);
    Vector3 aim = slot + fwd * lead;
    c.bank = BankFor(s, HeadingOf(aim - s.position), m_MaxBank);
    float wanted = std::max(slot.y, TerrainFloor(s, aim, m_Clearance));
    c.noseUp = NoseFor(s, ClimbRateFor(s, wanted));
    // The leader's speed, more while the slot is ahead, less once past it; the integral takes
    // up what the throttle needs for that speed on this aircraft.
    float leaderSpeed = Flat(tv).Magnitude();
    float wantedSpeed = leaderSpeed + Mathf::Clamp(0.05f * along, -15.0f, 30.0f);
    float error = (wantedSpeed - s.speed) * kDisplaySpeedPerMetre;
    if (gap < 600)
        m_FollowIntegral = Mathf::Clamp(m_FollowIntegral + 0.0006f * error * Time::deltaTime() * 50, -0.5f, 0.5f);
    c.throttle = Mathf::Clamp(0.55f + 0.02f * error + m_FollowIntegral, 0.0f, 1.0f);
    if (gap > 600)
        m_Phase = "join";
}

void Autopilot::FlyChase(const Sense& s, const Target& t, Command& c)
{
    m_Phase = "chase";
    Vector3 tv = t.aircraftVelocity;
    Vector3 to = t.position - s.position;
    float dist = to.Magnitude();
    float leadTime = Mathf::Clamp(dist / 300.0f, 0.0f, 3.0f);
    Vector3 aim = t.position + tv * leadTime;
    c.bank = BankFor(s, HeadingOf(aim - s.position), m_MaxBank);
    float wanted = std::max(aim.y, TerrainFloor(s, aim, m_Clearance));
    c.noseUp = NoseFor(s, ClimbRateFor(s, wanted));
    float leaderSpeed = tv.Magnitude();
    c.throttle = dist > 900 ? 1.0f : ThrottleFor(s, (leaderSpeed + 15) * kDisplaySpeedPerMetre);
    // Fire at a target close ahead, one missile at a time.
    Vector3 nose = s.ac->transform()->forward();
    float angle = Vector3::Angle(nose, to);
    float closing = 250 - Vector3::Dot(tv, to.Normalized());
    if (ActionOffered() && angle < 30 && dist / std::max(50.0f, closing) < 5.5f && Time::time() - m_LastActionTime > 7)
    {
        m_Phase = "fire";
        PressAction();
    }
}
} // namespace sky
