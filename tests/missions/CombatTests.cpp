// The rules of drops, pick-ups, fires, refuelling, following, escorting and missiles, played
// with the game's own templates (the crate, the drop target, the water, the fire, the missile,
// the aircraft on their routes) over flat ground, the aircraft held where each case puts it.
#include "MissionTestSupport.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "flight/AiAeroplaneController.h"
#include "flight/GameController.h"
#include "flight/WaypointCircuit.h"
#include "missions/AttackPlanesQuest.h"
#include "missions/Bullet.h"
#include "missions/FireRescueQuest.h"
#include "missions/InteractionManager.h"
#include "missions/MissionCollider.h"
#include "missions/MissionColliderFire.h"
#include "missions/PlaneFollowQuest.h"
#include "missions/RefuelingQuest.h"

namespace sky::test
{
class Combat : public MissionTest
{
public:
    void SetUp() override
    {
        MissionTest::SetUp();
        AddGround();
    }
    void Fresh()
    {
        NewScene();
        AddGround();
    }
    void AddGround()
    {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(Layers::NameToLayer("Ground"));
        ground->transform()->SetPosition({0, -5, 0});
        ground->AddComponent<BoxCollider>()->SetSize({12000, 10, 12000});
    }

    // The player's aircraft, held still (no gravity, kinematic) with its mission sensor.
    void MakeAircraft(const Vector3& at)
    {
        GameObject* plane = GameObject::Create("Plane");
        Rigidbody* rb = plane->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        plane->transform()->SetPosition(at);
        aircraft = plane->AddComponent<AeroplaneController>();
        GameObject* sensorObject = GameObject::Create("PlaneCollider");
        sensorObject->transform()->SetParent(plane->transform(), false);
        BoxCollider* box = sensorObject->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({3, 1.4f, 6});
        sensor = sensorObject->AddComponent<MissionCollider>();
        GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
        gc->aeroplaneController = aircraft;
        MoveAircraft(at);
        Frames(1);
        aircraft->m_HasTakenFlight = true;
    }
    void MoveAircraft(const Vector3& at)
    {
        aircraft->transform()->SetPosition(at);
        aircraft->GetComponent<Rigidbody>()->SetPosition(at);
    }
    // One press of the action button, made inside a frame as a key or the autopilot makes it.
    class Presser : public Behaviour
    {
    public:
        SKY_COMPONENT(Presser)
        bool armed = false;
        void FixedUpdate() override
        {
            if (armed)
                CrossPlatformInputManager::SetButtonDown("Action");
            else
                CrossPlatformInputManager::SetButtonUp("Action");
            armed = false;
        }
    };
    static void PressAction()
    {
        Presser* p = FindObjectOfType<Presser>();
        if (!p)
            p = GameObject::Create("Presser")->AddComponent<Presser>();
        p->armed = true;
        Frames(2);
    }
    // A mission of `type` whose objectives are the markers `markers` at `at`.
    Mission* MissionWith(const std::string& name, Enums::MissionType type, const std::vector<std::string>& markers,
                         const std::vector<Vector3>& at, int required)
    {
        Mission* m = AddMission(name, type, static_cast<int>(markers.size()), required);
        for (size_t i = 0; i < markers.size(); ++i)
        {
            m->MissionObjectives[i].CheckPointObject = PrefabRef(markers[i]);
            m->MissionObjectives[i].ObjectiveLocation->transform()->SetPosition(at[i]);
        }
        return m;
    }
    InteractionManager* Interactions() const { return manager->interactionManager.Get(); }
    AiAeroplaneController* Target(int i) const
    {
        GameObject* marker = Marker(i);
        return marker ? marker->GetComponentInChildren<AiAeroplaneController>() : nullptr;
    }

    AeroplaneController* aircraft = nullptr;
    MissionCollider* sensor = nullptr;
};

// A crate let go right over its target counts it once, however long it lies there; one let go
// beside the target counts nothing.
TEST_F(Combat, ADropOnTheTargetCountsOnceAndAMissCountsNothing)
{
    struct Case
    {
        const char* name;
        float offset; // metres beside the target where the crate is let go
        int counted;
    };
    for (const Case& c : {Case{"on target", 0, 1}, Case{"beside it", 70, 0}})
    {
        Fresh();
        Mission* m = MissionWith("Drops", Enums::MissionType::Checkpoints,
                                 {"missions/markers/DropTarget", "missions/markers/DropTarget"},
                                 {{0, 0.05f, 0}, {0, 0.05f, 800}}, 2);
        for (Objective& o : m->MissionObjectives)
        {
            o.InteractableObjectType = Enums::InteractableObjectType::Drop;
            o.InteractableObject = PrefabRef("missions/objects/Crate");
        }
        m->InteractionRange = 900;
        Begin(m);
        MakeAircraft({c.offset, 45, 0});
        TakeOff();
        Frames(2);
        ASSERT_TRUE(Interactions()->ActionOffered()) << c.name << ": near the target the button is offered";
        PressAction();
        ASSERT_TRUE(Interactions()->LastDropped()) << c.name;
        Seconds(6);
        EXPECT_EQ(Working()->CurrentAmount, c.counted) << c.name;
        EXPECT_FALSE(Working()->IsCompleted) << c.name;
    }
}

// The swimmer is picked up only by an aircraft stopped on the water inside the pick-up spot;
// once picked up, they are gone 5 s later.
TEST_F(Combat, APickUpHappensOnlyInsideTheSpot)
{
    Mission* m =
        MissionWith("Pick", Enums::MissionType::Checkpoints, {"missions/markers/PickupSpot", "missions/markers/Ring"},
                    {{0, 0.05f, 0}, {0, 100, 900}}, 2);
    m->MissionObjectives[0].InteractableObjectType = Enums::InteractableObjectType::Pick;
    m->MissionObjectives[0].InteractableObject = PrefabRef("missions/objects/Swimmer");
    Begin(m);
    MakeAircraft({0, 1, -120});
    TakeOff();
    Frames(1);
    Interactable& entry = Interactions()->m_InteractableObjectsDict.at(0);
    GameObject* swimmer = entry.m_ToBePickedObject.Get();
    ASSERT_TRUE(swimmer) << "the swimmer waits at the spot";
    Seconds(2);
    EXPECT_EQ(Working()->CurrentAmount, 0) << "stopped on the water, but outside the spot";
    MoveAircraft({0, 1, 10});
    Seconds(0.5f);
    EXPECT_EQ(Working()->CurrentAmount, 1) << "inside the spot";
    EXPECT_TRUE(entry.m_ToBePickedObject.Get()) << "still there just after";
    Seconds(5.2f);
    EXPECT_FALSE(entry.m_ToBePickedObject.Get()) << "taken aboard";
}

// Water poured onto a fire from its drop run puts it out and counts it (the drop zone holds
// the aircraft over it); the same water beside the fire leaves it burning at its full size.
TEST_F(Combat, WaterOnAFireShrinksItUntilItIsOutAndWaterBesideItDoesNothing)
{
    // Beside it: outside its drop zone too, which would put the aircraft over the fire.
    for (float offset : {0.0f, 150.0f})
    {
        Fresh();
        Mission* m = MissionWith("Fire", Enums::MissionType::FireRescue, {"missions/markers/Fire"}, {{0, 0, 0}}, 1);
        m->MissionObjectives[0].InteractableObjectType = Enums::InteractableObjectType::ConstantDrop;
        m->MissionObjectives[0].InteractableObject = PrefabRef("missions/objects/WaterSpray");
        m->HasConstantDrop = true;
        Begin(m);
        MakeAircraft({offset, 55, 0});
        TakeOff();
        Frames(2);
        auto* fire = Marker(0)->GetComponent<MissionColliderFire>();
        ASSERT_TRUE(fire);
        float start = Marker(0)->transform()->localScale().Magnitude();
        // As a drop run offers it (the objective indicator is hidden meanwhile).
        StaticVariables::DropAnimActive = true;
        Interactions()->DropLocationNearby();
        PressAction();
        ASSERT_TRUE(Interactions()->CurrentConstantDrop()) << "the water pours";
        Seconds(12);
        if (offset == 0)
        {
            EXPECT_FALSE(Marker(0)->activeSelf()) << "out";
            EXPECT_EQ(Working()->CurrentAmount, 1);
        }
        else
        {
            EXPECT_TRUE(Marker(0)->activeSelf()) << "still burning";
            EXPECT_FLOAT_EQ(Marker(0)->transform()->localScale().Magnitude(), start);
            EXPECT_EQ(Working()->CurrentAmount, 0);
        }
    }
}

// Refuelling counts the time in the green zone only: time outside is neither counted nor lost;
// 18 s of counted steps complete the mission.
TEST_F(Combat, TheGreenZoneCountsOnlyTheTimeInside)
{
    Mission* m =
        MissionWith("Refuel", Enums::MissionType::RefuelingQuest, {"missions/routes/TankerLink0"}, {{0, 300, 0}}, 1);
    auto* quest = dynamic_cast<RefuelingQuest*>(Begin(m));
    ASSERT_TRUE(quest);
    MakeAircraft({0, 300, -2000});
    TakeOff();
    GameObject* zone = GameObject::Create("Zone");
    zone->SetTag("MissionCubeArea");
    Seconds(3);
    EXPECT_FLOAT_EQ(quest->m_CurrentTime, 0) << "outside";
    sensor->StayInVolume(zone);
    Frames(100);
    EXPECT_NEAR(quest->m_CurrentTime, 2.0f, 1e-3f);
    sensor->LeaveVolume(zone);
    Frames(100);
    EXPECT_NEAR(quest->m_CurrentTime, 2.0f, 1e-3f) << "neither counted nor lost outside";
    sensor->StayInVolume(zone);
    Frames(795);
    EXPECT_FALSE(Working()->IsCompleted);
    EXPECT_LT(quest->m_progress, 1);
    // 18 s reached, counted the frame after (a sum of steps may land a hair below 18).
    Frames(7);
    EXPECT_TRUE(Working()->IsCompleted) << "18 s of steps inside";
}

// Following: the download fills only between 500 and 1500 m; from 1500 to 2500 it pauses;
// closer than 500 the target sees the aircraft and, unless it falls back, the mission fails
// 21 s later.
TEST_F(Combat, TheDownloadFillsOnlyInTheBandAndFailsWhenSeen)
{
    Mission* m = MissionWith("Shadow", Enums::MissionType::Secrets, {"missions/routes/ShadowRun0"}, {{0, 300, 0}}, 1);
    auto* quest = dynamic_cast<PlaneFollowQuest*>(Begin(m));
    ASSERT_TRUE(quest);
    MakeAircraft({0, 300, -3000});
    TakeOff();
    Frames(1);
    AiAeroplaneController* target = Target(0);
    ASSERT_TRUE(target);
    auto behind = [&](float d) {
        MoveAircraft(target->transform()->position() - target->transform()->forward() * d);
        Frames(1);
    };
    for (int i = 0; i < 500; ++i)
        behind(1000);
    EXPECT_NEAR(quest->m_progress, 500 * 0.0004f, 0.002f) << "in the band";
    float kept = quest->m_progress;
    for (int i = 0; i < 300; ++i)
        behind(2000);
    EXPECT_FLOAT_EQ(quest->m_progress, kept) << "paused farther out";
    for (int i = 0; i < 200; ++i)
        behind(300);
    EXPECT_TRUE(quest->CountdownRunning()) << "too close: seen";
    EXPECT_FLOAT_EQ(quest->m_progress, kept);
    for (int i = 0; i < 50 * 15; ++i)
        behind(300);
    EXPECT_FALSE(Working()->IsFailed) << "19 s since first seen: the countdown runs 21 s";
    for (int i = 0; i < 50 * 3; ++i)
        behind(300);
    EXPECT_TRUE(Working()->IsFailed);
}

// Escorting: the clock starts the first time the aircraft is within 1000 m and then runs
// whatever the distance; the mission completes when the minute is over. Falling behind starts
// the countdown, closing in again stops it.
TEST_F(Combat, TheEscortClockRunsAMinuteFromTheFirstCloseApproach)
{
    Mission* m = MissionWith("Escort", Enums::MissionType::Escort, {"missions/routes/EscortDuty0"}, {{0, 300, 0}}, 1);
    auto* quest = dynamic_cast<PlaneEscortQuest*>(Begin(m));
    ASSERT_TRUE(quest);
    MakeAircraft({0, 300, -4000});
    TakeOff();
    Frames(1);
    AiAeroplaneController* target = Target(0);
    ASSERT_TRUE(target);
    auto behind = [&](float d, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i)
        {
            MoveAircraft(target->transform()->position() - target->transform()->forward() * d);
            Frames(1);
        }
    };
    behind(1800, 5);
    EXPECT_FALSE(quest->m_InRange) << "no clock before the first approach";
    EXPECT_FLOAT_EQ(quest->m_MissionTime, 60);
    behind(700, 20);
    EXPECT_TRUE(quest->m_InRange);
    behind(1500, 12);
    EXPECT_TRUE(quest->CountdownRunning()) << "fallen behind";
    behind(600, 1);
    EXPECT_FALSE(quest->CountdownRunning()) << "back in range";
    behind(600, 26);
    EXPECT_FALSE(Working()->IsCompleted) << "59 s of the minute";
    behind(600, 1.5f);
    EXPECT_TRUE(Working()->IsCompleted);
    EXPECT_FALSE(Working()->IsFailed);
}

// The homing missile: one fired at a target that turns catches it, and the kill counts once
// after the blast; one fired at a target beyond its reach runs out and the target flies on.
TEST_F(Combat, AMissileCatchesATurningTargetAndMissesOneOutOfReach)
{
    struct Case
    {
        const char* name;
        float distance; // metres from the target, behind it
        bool hits;
    };
    for (const Case& c : {Case{"a turning target within reach", 700, true}, Case{"out of reach", 3400, false}})
    {
        Fresh();
        // A tight circuit: the target is turning when the missile reaches it.
        Mission* m =
            MissionWith("Attack", Enums::MissionType::AttackPlanes, {"missions/routes/Intercept0"}, {{0, 320, 0}}, 1);
        m->MissionObjectives[0].InteractableObjectType = Enums::InteractableObjectType::MissileFire;
        m->MissionObjectives[0].InteractableObject = PrefabRef("missions/objects/Missile");
        Begin(m);
        MakeAircraft({0, 320, -5000});
        TakeOff();
        Seconds(6);
        AiAeroplaneController* target = Target(0);
        ASSERT_TRUE(target && target->gameObject()->activeInHierarchy()) << c.name;
        Vector3 at = target->transform()->position() - target->transform()->forward() * c.distance;
        MoveAircraft(at);
        aircraft->transform()->SetRotation(Quaternion::LookRotation(target->transform()->position() - at));
        Frames(1);
        Interactions()->FireMissile();
        Bullet* missile =
            Interactions()->LastDropped() ? Interactions()->LastDropped()->GetComponent<Bullet>() : nullptr;
        ASSERT_TRUE(missile) << c.name;
        Seconds(10);
        EXPECT_EQ(target->Destroyed(), c.hits) << c.name;
        EXPECT_FALSE(Interactions()->LastDropped()) << c.name << ": the missile is gone either way";
        Time::SetTimeScale(1);
        Seconds(4);
        EXPECT_EQ(Working()->CurrentAmount, c.hits ? 1 : 0) << c.name;
        EXPECT_EQ(Working()->IsCompleted, c.hits) << c.name;
        // A second report of the same kill does not count again.
        if (c.hits)
        {
            Report(target->gameObject());
            EXPECT_EQ(Working()->CurrentAmount, 1) << c.name;
        }
    }
}

// The pieces of a target shot down are debris: the player flying on through them is not
// brought down, while the same blow from the ground is a crash.
TEST_F(Combat, FlyingThroughTheDebrisOfAKillIsNoCrash)
{
    Mission* m =
        MissionWith("Attack", Enums::MissionType::AttackPlanes, {"missions/routes/Intercept0"}, {{0, 320, 0}}, 1);
    Begin(m);
    MakeAircraft({0, 320, -3000});
    TakeOff();
    Seconds(2);
    AiAeroplaneController* target = Target(0);
    ASSERT_TRUE(target);
    target->TriggerPlaneBlast();
    Frames(1);
    aircraft->Mobilize();
    GameObject* piece = nullptr;
    for (MeshFilter* f : FindObjectsOfType<MeshFilter>())
        if (f->gameObject()->GetName().find("(fragment)") != std::string::npos)
            piece = f->gameObject();
    ASSERT_TRUE(piece) << "the target broke up";
    EXPECT_EQ(piece->layer(), Layers::NameToLayer("Debris"));
    Collision hit;
    hit.gameObject = piece;
    hit.contacts.push_back(ContactPoint{});
    hit.contacts.back().normal = Vector3(0, 0, -1);
    hit.relativeVelocity = Vector3(0, 0, -90);
    aircraft->OnCollisionEnter(hit);
    EXPECT_FALSE(aircraft->PlaneCrashed);
    hit.gameObject = GameObject::Find("Ground");
    aircraft->OnCollisionEnter(hit);
    EXPECT_TRUE(aircraft->PlaneCrashed) << "the same blow from anything else is a crash";
    Time::SetTimeScale(1);
}

// A mission that lacks what its kind needs is refused when the catalogue is built, by name.
TEST_F(Combat, AMissionWithoutItsTargetOrDropObjectIsAContentError)
{
    Mission* follow = AddMission("NoTarget", Enums::MissionType::Secrets, 1, 1);
    std::string problem = manager->ConvertToDictionary();
    EXPECT_NE(problem.find("mission \"NoTarget\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("no target aircraft"), std::string::npos) << problem;

    NewScene();
    Mission* drop =
        MissionWith("NoCrate", Enums::MissionType::Checkpoints, {"missions/markers/DropTarget"}, {{0, 0, 0}}, 1);
    drop->MissionObjectives[0].InteractableObjectType = Enums::InteractableObjectType::Drop;
    problem = manager->ConvertToDictionary();
    EXPECT_NE(problem.find("mission \"NoCrate\": objective 1"), std::string::npos) << problem;
    EXPECT_NE(problem.find("names no object"), std::string::npos) << problem;
    (void)follow;
}
} // namespace sky::test
