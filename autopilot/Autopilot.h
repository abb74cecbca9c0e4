#pragma once
// Flies the player's aircraft towards the running mission's current objective by the same
// virtual axes and brake button a player uses ("Horizontal", "Vertical", "Throttle",
// "Brake"); it never moves the aircraft itself. It takes off, flies through rings along
// their axis (at the ring's bank for angle rings), keeps below a stay-low height limit,
// collects coins, keeps clear of the ground ahead, and flies an approach to a runway or a
// parking spot: final along the landing direction, glide path, flare, roll-out and braking,
// and for a parking spot the taxi into it.
//
// A parking spot is approached on the runway the mission's designer names: an object called
// "Touchdown" under the objective's location marks the touchdown point and, by its forward
// direction, the landing direction. Without one the spot itself is landed on along its
// forward direction.
//
// Lifecycle: a behaviour on any object of the gameplay scene (a scenario run adds one). Each
// physics step it looks up the aircraft (GameController) and the quest's working mission
// afresh, so it survives restarts and aircraft changes; its own memory (the take-off
// heading, markers already flown through, the climb controller's integral) belongs to one
// aircraft and starts over with a new one. Without a mission it climbs out and holds a
// heading. Phase() names what it is doing, for traces.
//
// A helicopter is flown by the same axes, as its pilot would: "Throttle" is its engine-force
// slider, "Vertical" pushes it forward and "Horizontal" turns it.
//
// The drop, spray, fire and combat objectives are flown with the action button ("Action"),
// pressed when the mission offers it and the moment is right: a crate is let go right over
// its target, a spray switched on over its field, a held drop run answered at once, a missile
// fired at a target close ahead. An aircraft to follow, escort or refuel behind is flown in a
// slot behind it, matching its speed; one to shoot down is chased.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class AeroplaneController;
class HelicopterController;
class Mission;

class Autopilot : public Behaviour
{
public:
    SKY_COMPONENT(Autopilot)

    // Height above the ground flown between objectives (metres).
    float m_CruiseHeight = 80;
    // Least height kept over the ground on the track ahead (metres).
    float m_Clearance = 35;
    // Display speed between objectives.
    float m_CruiseSpeed = 330;
    // Largest bank it commands (degrees).
    float m_MaxBank = 25;
    // Degrees of bank per degree of heading error.
    float m_HeadingGain = 1.0f;
    // Steepest climb and descent it commands (metres per second).
    float m_MaxClimbRate = 14;
    float m_MaxSinkRate = 10;
    // Glide path of a landing approach (degrees) and the length of the final before it (metres).
    float m_GlideSlope = 3.5f;
    float m_FinalLength = 1300;
    // Display speeds of the approach and of taxiing.
    float m_ApproachSpeed = 175;
    float m_TaxiSpeed = 70;
    // Seconds before an angle ring at which it rolls to the ring's bank.
    float m_AngleRingLead = 0.4f;

    // Whether it also answers the tutorial prompts: the buttons a prompt asks for it presses
    // (the booster, the speed buttons, the brake, the okay button); a throttle, stick or view
    // prompt it answers as that control reports its use. Off, the prompts wait for the player
    // (or the scenario's own inputs).
    bool m_AnswerPrompts = true;
    // Real seconds a prompt shows before it answers, as a player reads it.
    float m_PromptReadTime = 0.8f;

    void Visit(FieldVisitor& v) override;
    void FixedUpdate() override;
    void Update() override;

    const std::string& Phase() const { return m_Phase; }

private:
    void AnswerPrompt();
    std::string m_Prompt;
    float m_PromptShown = 0;
    // What the aircraft is doing this step, read once.
    struct Sense
    {
        AeroplaneController* ac = nullptr;
        Vector3 position;
        Vector3 velocity;
        float speed = 0;        // metres per second
        float displaySpeed = 0; // as the speed readout shows it
        float heading = 0;      // degrees, of the nose, clockwise from +z
        float bank = 0;         // degrees, right wing down positive
        float height = 0;       // above the ground right below
        bool grounded = false;
    };
    // What it asks of the controls this step.
    struct Command
    {
        float bank = 0;     // degrees, right positive
        float noseUp = 0;   // degrees above the horizon
        float throttle = 0; // the throttle's target position, 0 to 1
        bool brake = false;
        float stick = 0; // on the ground: the stick's sideways deflection, for steering
    };
    struct Target
    {
        enum class Kind
        {
            None,
            Ring,    // fly through its gate along its axis
            Coin,    // fly through its pick-up
            Runway,  // land along the zone's forward direction and stop in it
            Parking, // land, then taxi into the spot and stop
            Drop,    // over its target, the action button lets the load go
            Spray,   // low over its field with the spray on
            Follow,  // in the slot behind an aircraft
            Chase,   // after an aircraft, firing when it is close ahead
        } kind = Kind::None;
        GameObject* marker = nullptr;
        Vector3 position;       // the gate, pick-up or zone centre
        Vector3 axis;           // ring axis or landing direction (flat, unit)
        float halfLength = 150; // of a landing zone along its axis
        Vector3 touchdown;      // landing zones: where the wheels should meet the runway
        Vector3 landingDirection;
        bool angleRing = false;
        float ringBank = 0; // degrees, the bank that puts an angle ring in range
        // Follow and Chase: the aircraft, its velocity, and the slot behind it (metres back, up).
        GameObject* aircraft = nullptr;
        Vector3 aircraftVelocity;
        float slotBack = 0;
        float slotUp = 0;
    };

    Sense Read(AeroplaneController* ac) const;
    void Apply(const Sense& s, const Command& c);
    Target ChooseTarget(const Sense& s, Mission* m);
    Target Classify(GameObject* marker, Mission* m, int objectiveIndex) const;
    // A new marker to fly to: from which side it is approached, and a fresh approach.
    void NoteTarget(const Sense& s, const Target& t);

    void TakeOff(const Sense& s, Command& c);
    void Hold(const Sense& s, Command& c);
    void FlyRing(const Sense& s, const Target& t, Command& c);
    void FlyLanding(const Sense& s, const Target& t, Command& c);
    void RollOut(const Sense& s, const Target& t, Command& c);
    void FlyDrop(const Sense& s, const Target& t, Command& c);
    void FlySpray(const Sense& s, const Target& t, Command& c);
    void FlyFollow(const Sense& s, const Target& t, Command& c);
    void FlyChase(const Sense& s, const Target& t, Command& c);
    // The action button: offered by the mission now, and pressed (released on the next step).
    static bool ActionOffered();
    bool LinedUp(const Sense& s, const Vector3& point) const;
    void PressAction();
    void ReleaseAction();
    // The helicopter: engine force for the height, stick forward for the speed, sideways for
    // the heading; landing pads are landed on from a hover.
    void FlyHelicopter(const Sense& s, HelicopterController& heli, Mission* m);

    // Bank towards a heading, nose for a wanted height, throttle for a speed.
    float BankFor(const Sense& s, float wantedHeading, float maxBank) const;
    float NoseFor(const Sense& s, float wantedClimbRate);
    float ClimbRateFor(const Sense& s, float wantedY) const;
    float ThrottleFor(const Sense& s, float wantedDisplaySpeed) const;
    // The share of its engine this aircraft needs to hold a display speed in level flight, over
    // the share the trainer needs for the same speed in its terms.
    float LevelRatio(const Sense& s, float displaySpeed) const;
    // The height of the origin over the ground below which the aircraft counts as on its wheels.
    float OnWheels() const;
    // The least height to fly at now so that the ground along the track and towards `aim`
    // stays `clearance` below, climbing at the usual rate (refreshed every few steps).
    float TerrainFloor(const Sense& s, const Vector3& aim, float clearance, float alongReach = 1e9f);
    float HeightLimit() const;
    // Whether `point` can be flown to by turning towards it (not inside the tightest turn).
    bool Reachable(const Sense& s, const Vector3& point, float radius) const;

    // How this aircraft flies, from its own values (lift and mass), relative to the trainer the
    // speeds and circuits above are for: its flying speed over the trainer's.
    void ReadFigures(AeroplaneController* ac);
    // A display speed given for the trainer, for this aircraft.
    float Fly(float trainerDisplaySpeed) const { return trainerDisplaySpeed * m_SpeedScale; }
    // This aircraft's display speed as the trainer's equivalent.
    float AsTrainer(float displaySpeed) const { return displaySpeed / m_SpeedScale; }
    // A distance of the trainer's circuits, for this aircraft.
    float Far(float trainerMetres) const { return trainerMetres * m_SpeedScale; }
    float CruiseSpeed() const { return Fly(m_CruiseSpeed); }

    float m_SpeedScale = 1;
    // The origin's height over the ground with the wheels on it: seen at the start, on the
    // spawn point (a cargo plane stands on long legs).
    float m_WheelHeight = 1.0f;
    bool m_WheelHeightSeen = false;
    // On the wheels on the landing runway: no going round again from a bounce.
    bool m_Landed = false;
    // Out along a marker's axis to come round to it.
    bool m_Extending = false;
    // Out past a landing's final fix to come round onto the centre line, and on which side.
    bool m_Outbound = false;
    float m_OutboundSide = 1;
    float m_LastTrack = 0;
    bool m_HaveTrack = false;
    float m_TrackRate = 0;
    std::string m_Phase;
    uint64_t m_AircraftId = 0;
    float m_TakeOffHeading = 0;
    bool m_HaveTakeOffHeading = false;
    float m_ClimbIntegral = 0;
    bool m_Brake = false;
    // The marker flown to, and from which side of its axis it is approached (+1 or -1).
    uint64_t m_TargetId = 0;
    float m_TargetSide = 1;
    Vector3 m_TargetAxis;
    int m_LastCount = 0;
    bool m_OnFinal = false;
    // Rings of the any-order kinds already flown through.
    std::set<uint64_t> m_Passed;
    int m_TerrainAge = 1000;
    float m_LiftIntegral = 0;
    float m_TerrainFloorY = 0;
    bool m_ActionHeld = false;
    float m_FollowIntegral = 0;
    float m_LastActionTime = -100;
};
} // namespace sky
