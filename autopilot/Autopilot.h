#pragma once
// Flies the player's aircraft towards the running mission's current objective by the same
// virtual axes and brake button a player uses ("Horizontal", "Vertical", "Throttle",
// "Brake"); it never moves the aircraft itself. It takes off, flies through rings (at the
// ring's bank for angle rings), keeps below a stay-low height limit, collects coins, and
// flies a straight-in approach to a runway or parking spot, lands and brakes to a stop.
//
// Lifecycle: a behaviour on any object of the gameplay scene (a scenario run adds one). Each
// physics step it looks up the aircraft (GameController) and the quest's working mission
// afresh, so it survives restarts and aircraft changes; without a mission it climbs out and
// holds a heading. Phase() names what it is doing, for traces.

#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class AeroplaneController;
class Mission;

class Autopilot : public Behaviour
{
public:
    SKY_COMPONENT(Autopilot)

    // Height above ground flown between objectives (metres).
    float m_CruiseHeight = 90;
    // Largest bank it commands (degrees).
    float m_MaxBank = 50;
    // Degrees of bank per degree of heading error.
    float m_HeadingGain = 1.2f;
    // Largest climb or dive angle it commands (degrees).
    float m_MaxPitch = 14;
    // Glide path of a landing approach (degrees) and the straight final before it (metres).
    float m_GlideSlope = 3.2f;
    float m_FinalLength = 1600;
    // Display speed held on the approach.
    float m_ApproachSpeed = 150;
    // Distance before an angle ring at which it rolls to the ring's bank (metres).
    float m_AngleRingDistance = 160;

    void Visit(FieldVisitor& v) override;
    void FixedUpdate() override;

    const std::string& Phase() const { return m_Phase; }

private:
    struct Target
    {
        enum class Kind
        {
            None,
            Point,   // a ring or coin: fly through its centre
            Runway,  // land along the marker's forward direction
            Parking, // land and stop inside the spot
        } kind = Kind::None;
        Vector3 position;
        Vector3 direction; // landing direction (flat, unit)
        float requiredBank = 0; // degrees, angle rings
        bool angleRing = false;
        GameObject* marker = nullptr;
    };

    Target ChooseTarget(AeroplaneController* ac, Mission* m);
    Target Classify(GameObject* marker);
    void FlyTo(AeroplaneController* ac, const Vector3& point, float heightAboveGround, float throttle);
    void FlyApproach(AeroplaneController* ac, const Target& t);
    void TakeOff(AeroplaneController* ac);
    void Hold(AeroplaneController* ac);
    // Writes the stick for a wanted bank (degrees, right positive) and climb angle (degrees, up positive).
    void Stick(AeroplaneController* ac, float bank, float climb);
    void SetThrottle(float value);
    void SetBrake(bool on);
    float HeightLimit() const;

    std::string m_Phase;
    std::set<uint64_t> m_Passed;
    uint64_t m_LastMarker = 0;
    bool m_Brake = false;
    bool m_OnFinal = false;
    float m_LastDistance = 1e9f;
};
} // namespace sky
