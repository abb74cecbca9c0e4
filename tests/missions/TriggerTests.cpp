// The trigger volumes: the landing zones' speed and height thresholds, the angle ring's bank
// window as the ring reads banks back, and the airport grounds knowing the aircraft's collider.
#include "MissionTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "missions/AirPortPremisesControl.h"
#include "missions/AngleCheckpoint.h"
#include "missions/MissionCollider.h"

namespace sky::test
{
// Feeds sensors, rings and colliders with hand-set values and checks which object is reported, if
// any. MakeAircraft() puts the sensor below an aircraft whose speed and altitude the tests write
// directly, and Volume() makes the tagged zones, with or without a parent. Reports come back
// through the static AeroplaneController::OnObjectiveCompleted, where a test's own handler counts
// them and keeps the reported object. No frames are stepped, so each result follows from the one
// call just made.
class Triggers : public MissionTest
{
public:
    // An aircraft with its mission sensor, as the aircraft templates carry it.
    AeroplaneController* MakeAircraft()
    {
        GameObject* plane = GameObject::Create("Plane");
        m_Aircraft = plane->AddComponent<AeroplaneController>();
        GameObject* sensor = GameObject::Create("PlaneCollider");
        sensor->transform()->SetParent(plane->transform(), false);
        m_Sensor = sensor->AddComponent<MissionCollider>();
        return m_Aircraft;
    }
    static GameObject* Volume(const std::string& name, const std::string& tag, GameObject* parent = nullptr)
    {
        GameObject* g = GameObject::Create(name);
        g->SetTag(tag);
        if (parent)
            g->transform()->SetParent(parent->transform(), false);
        return g;
    }
    AeroplaneController* m_Aircraft = nullptr;
    MissionCollider* m_Sensor = nullptr;
};

TEST_F(Triggers, TheLandingZonesReportOnlyBelowTheirSpeedAndHeight)
{
    AeroplaneController* ac = MakeAircraft();
    GameObject* runwayMarker = GameObject::Create("RunwayMarker");
    // Parents decide the outcome for both kinds of zone. A runway reports its parent and stays
    // silent without one, while a parking spot reports itself and stays silent when it has a
    // parent.
    GameObject* runway = Volume("Zone", "Airport", runwayMarker);
    GameObject* bareRunway = Volume("BareZone", "Airport");
    GameObject* spot = Volume("Spot", "AirportParking");
    GameObject* spotHolder = GameObject::Create("Holder");
    GameObject* heldSpot = Volume("HeldSpot", "AirportParking", spotHolder);
    GameObject* reported = nullptr;
    int reports = 0;
    // The handler is registered under the address of a local, which serves only as its key.
    AeroplaneController::OnObjectiveCompleted.Add(&reports, [&](GameObject* g) {
        reported = g;
        ++reports;
    });
    struct Row
    {
        GameObject* volume;
        float speed;
        float altitude;
        GameObject* expected; // null: no report
    };
    // Both limits are exclusive. A runway needs speed below 100 and altitude below 5, so 99.9 with
    // 4.9 reports while 100 or 5 does not. A parking spot needs speed below 30 and altitude below
    // 10.
    for (Row r : {Row{runway, 99.9f, 4.9f, runwayMarker}, Row{runway, 100, 1, nullptr}, Row{runway, 20, 5, nullptr},
                  Row{runway, 20, 4.99f, runwayMarker}, Row{bareRunway, 20, 1, nullptr}, Row{spot, 29.9f, 9.9f, spot},
                  Row{spot, 30, 1, nullptr}, Row{spot, 5, 10, nullptr}, Row{heldSpot, 5, 1, nullptr}})
    {
        // Cleared for each row, so a silent volume cannot pass or fail on the report of the row
        // before.
        reported = nullptr;
        reports = 0;
        ac->speed = r.speed;
        ac->Altitude = r.altitude;
        m_Sensor->StayInVolume(r.volume);
        EXPECT_EQ(reports, r.expected ? 1 : 0)
            << r.volume->GetName() << " at speed " << r.speed << ", altitude " << r.altitude;
        EXPECT_EQ(reported, r.expected) << r.volume->GetName();
    }
    // The same volumes met by a dropped object (no aircraft above the sensor) report nothing.
    GameObject* crate = GameObject::Create("Crate");
    MissionCollider* dropped = crate->AddComponent<MissionCollider>();
    reports = 0;
    // Slow and low enough for both kinds of zone, which leaves the missing aircraft as the only
    // reason for silence.
    ac->speed = 1;
    ac->Altitude = 1;
    dropped->StayInVolume(runway);
    dropped->StayInVolume(spot);
    EXPECT_EQ(reports, 0);
}

TEST_F(Triggers, AnAngleRingsWindowIsTakenAsTheRingReadsBanksBack)
{
    AngleCheckpoint* ring = GameObject::Create("AngleRing")->AddComponent<AngleCheckpoint>();
    ring->m_Range = 15;
    struct Row
    {
        float target;   // the ring's target bank, as read back (0 up to 360)
        float readBack; // the aircraft's bank on the inner pivot, as read back
        bool inRange;
    };
    // The window is open at both ends: a target of 30 with a range of 15 takes banks between 15
    // and 45 but neither end. For target 5 it runs from -10 to 20, so 0 is inside and 355 is not,
    // although it is only 10 degrees away.
    for (Row r : {Row{30, 15.1f, true}, Row{30, 44.9f, true}, Row{30, 15, false}, Row{30, 45, false},
                  // Near 0 only the target's side of 0 counts: no wrapping.
                  Row{5, 0, true}, Row{5, 19.9f, true}, Row{5, 355, false}, Row{5, 359.9f, false},
                  Row{355, 340.1f, true}, Row{355, 359.9f, true}, Row{355, 0, false}, Row{355, 5, false}})
    {
        ring->m_TargetRot = r.target;
        EXPECT_EQ(ring->InRange(r.readBack), r.inRange) << "target " << r.target << ", bank " << r.readBack;
    }
}

TEST_F(Triggers, AnAngleRingCountsOnlyWhileTheBankIsInRange)
{
    AeroplaneController* ac = MakeAircraft();
    GameObject* marker = GameObject::Create("AngleRingMarker");
    AngleCheckpoint* ring = marker->AddComponent<AngleCheckpoint>();
    // The gate carries the tag and its parent carries the ring, so the sensor has to go up one
    // level to find the ring.
    GameObject* gate = Volume("Gate", "Mission", marker);
    int reports = 0;
    GameObject* reported = nullptr;
    AeroplaneController::OnObjectiveCompleted.Add(&reports, [&](GameObject* g) {
        reported = g;
        ++reports;
    });
    (void)ac;
    // Written by hand and not overwritten, because no frame runs between here and the entry.
    ring->m_InRange = false;
    m_Sensor->EnterVolume(gate);
    EXPECT_EQ(reports, 0);
    ring->m_InRange = true;
    m_Sensor->EnterVolume(gate);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, marker) << "the ring's marker, the gate's parent";
}

TEST_F(Triggers, TheAirportGroundsKnowTheAircraftByItsColliderName)
{
    AirPortPremisesControl* grounds = GameObject::Create("Grounds")->AddComponent<AirPortPremisesControl>();
    GameObject* planeCollider = GameObject::Create("PlaneCollider");
    Collider* plane = planeCollider->AddComponent<BoxCollider>();
    Collider* wing = GameObject::Create("WingCollider")->AddComponent<BoxCollider>();
    // The wrong collider is tried in both states: entering must not set the flag, and leaving,
    // further down, must not clear it while the aircraft is still inside.
    grounds->OnTriggerEnter(wing);
    EXPECT_FALSE(StaticVariables::inAirPortPremises);
    grounds->OnTriggerEnter(plane);
    EXPECT_TRUE(StaticVariables::inAirPortPremises);
    grounds->OnTriggerExit(wing);
    EXPECT_TRUE(StaticVariables::inAirPortPremises);
    grounds->OnTriggerExit(plane);
    EXPECT_FALSE(StaticVariables::inAirPortPremises);
}
} // namespace sky::test
