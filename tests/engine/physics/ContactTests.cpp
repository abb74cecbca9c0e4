// Trigger and collision callbacks: enter / stay / exit, what they carry, and layers.

#include "PhysicsTestSupport.h"

namespace sky::test
{
namespace
{
// Looks up a log that Logged must have attached earlier; the tests use the result without checking
// for null.
ContactLog* Log(GameObject* g) { return g->GetComponent<ContactLog>(); }
ContactLog* Logged(GameObject* g) { return g->AddComponent<ContactLog>(); }

TEST_F(PhysicsTest, TriggerReportsEnterEveryStepStayAndExitForAPassingBody)
{
    GameObject* gate = StaticBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* car = BodyBox("Car", {-5, 0, 0}, Vector3::One(), 1, false);
    Logged(gate);
    Logged(car);
    RB(car)->SetVelocity({5, 0, 0});
    // At 5 m/s and 0.02 s per step the car covers 10 m, from x = -5 to 5, so it passes right
    // through and both the enter and the exit fall inside the run.
    Steps(100);
    ContactLog* g = Log(gate);
    ASSERT_FALSE(g->lines.empty());
    EXPECT_EQ(g->lines.front(), "Gate.TriggerEnter(Car)");
    EXPECT_EQ(g->lines.back(), "Gate.TriggerExit(Car)");
    EXPECT_EQ(g->Count("TriggerEnter"), 1);
    EXPECT_EQ(g->Count("TriggerExit"), 1);
    // Overlapping from x = -1.5 to 1.5: 3 m at 0.1 m per step.
    EXPECT_NEAR(g->Count("TriggerStay"), 29, 2);
    EXPECT_EQ(Log(car)->lines.front(), "Car.TriggerEnter(Gate)");
    // Both objects hear about the same overlap, each with the other as its argument, so their
    // counts must agree.
    EXPECT_EQ(Log(car)->Count("TriggerStay"), g->Count("TriggerStay"));
    // A trigger pushes nothing.
    EXPECT_NEAR(RB(car)->velocity().x, 5, 1e-4f);
}

// A pair of boxes that never move. A false kinematic flag means no Rigidbody at all, so the first
// row has no body on either side.
struct StillCase
{
    const char* name;
    bool firstKinematic, secondKinematic, secondTrigger;
};

class TriggerStays : public PhysicsTest, public ::testing::WithParamInterface<StillCase>
{
};

TEST_P(TriggerStays, EveryStepWhileOverlappingEvenWhenNothingMoves)
{
    const StillCase c = GetParam();
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    if (c.firstKinematic)
        zone->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // A unit box at x = 1 lies wholly inside the zone, which reaches from -2 to 2, so the overlap
    // does not hang on touching edges.
    GameObject* thing = StaticBox("Thing", {1, 0, 0}, Vector3::One(), c.secondTrigger);
    if (c.secondKinematic)
        thing->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ContactLog* log = Logged(zone);
    Steps(10);
    // Ten steps give exactly ten lines, one enter and nine stays. A step without a report or with
    // two would change the count.
    ASSERT_EQ(log->lines.size(), 10u);
    EXPECT_EQ(log->lines[0], "Zone.TriggerEnter(Thing)");
    for (size_t i = 1; i < 10; ++i)
        EXPECT_EQ(log->lines[i], "Zone.TriggerStay(Thing)");
}

// The last argument turns each row into a test name, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerStays,
                         ::testing::Values(StillCase{"StaticStatic", false, false, false},
                                           StillCase{"KinematicKinematic", true, true, false},
                                           StillCase{"StaticKinematic", false, true, false},
                                           StillCase{"TriggerTrigger", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerStayGoesOnWhileABodySleepsInside)
{
    Ground();
    GameObject* pad = StaticBox("Pad", {0, 1.1f, 0}, {4, 2, 4}, true); // clear of the ground
    Rigidbody* crate = RB(BodyBox("Crate", {0, 0.5f, 0}, Vector3::One(), 1));
    ContactLog* log = Logged(pad);
    // Six seconds of stillness let the crate fall asleep. The assertion after it matters, since
    // with an awake crate the test would prove nothing.
    Steps(300);
    ASSERT_TRUE(crate->IsSleeping());
    size_t before = log->lines.size();
    // Measured from the count so far, so it does not matter how many steps the crate took to
    // settle.
    Steps(10);
    ASSERT_EQ(log->lines.size(), before + 10);
    EXPECT_EQ(log->lines.back(), "Pad.TriggerStay(Crate)");
}

// Ways for an overlap to end while neither box moves, so the exit cannot come from a change of
// position.
enum class Leave
{
    DisableCollider,
    DeactivateObject,
    DestroyObject,
    DestroyImmediately,
    DisableTheTrigger,
    MakeItATrigger,
};

class LeavingATrigger : public PhysicsTest, public ::testing::WithParamInterface<Leave>
{
};

TEST_P(LeavingATrigger, EndsWithExactlyOneExit)
{
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* box = BodyBox("Box", {0, 0, 0}, Vector3::One(), 1, false);
    // The log sits on the zone because the zone object survives every case, while the box may be
    // destroyed.
    ContactLog* log = Logged(zone);
    Steps(3);
    // One enter and two stays. The slice taken further down starts at the fourth line and relies
    // on these three being there.
    ASSERT_EQ(log->lines.size(), 3u);
    switch (GetParam())
    {
    case Leave::DisableCollider: box->GetComponent<BoxCollider>()->SetEnabled(false); break;
    case Leave::DeactivateObject: box->SetActive(false); break;
    case Leave::DestroyObject: Destroy(box); break;
    // From here the pointer may be dangling, so the checks below identify the box by name.
    case Leave::DestroyImmediately: DestroyImmediate(box); break;
    case Leave::DisableTheTrigger: zone->GetComponent<BoxCollider>()->SetEnabled(false); break;
    case Leave::MakeItATrigger: box->GetComponent<BoxCollider>()->SetIsTrigger(true); break;
    }
    Steps(3);
    std::vector<std::string> after(log->lines.begin() + 3, log->lines.end());
    // This case differs from the rest: the boxes still overlap, so the old contact ends and a new
    // one starts and goes on.
    if (GetParam() == Leave::MakeItATrigger)
    {
        // The old contact ends, a trigger-trigger one begins.
        ASSERT_GE(after.size(), 2u);
        EXPECT_EQ(after[0], "Zone.TriggerExit(Box)");
        EXPECT_EQ(after[1], "Zone.TriggerEnter(Box)");
        return;
    }
    // The message tests for an empty list first, because back() on an empty vector is undefined.
    ASSERT_EQ(after.size(), 1u) << (after.empty() ? "" : after.back());
    EXPECT_EQ(after[0], "Zone.TriggerExit(Box)");
    // The collider that left is out of every query too.
    std::string gone = GetParam() == Leave::DisableTheTrigger ? "Zone" : "Box";
    std::vector<RaycastHit> hits;
    Physics::RaycastAll({0, 10, 0}, Vector3::Down(), hits, 20, LayerMask::All(), true);
    for (const RaycastHit& h : hits)
        EXPECT_NE(h.collider->gameObject()->GetName(), gone);
    // The ray runs down through both boxes. After the box has left, the one remaining hit is the
    // zone, itself a trigger; after the zone is disabled it is the box.
    EXPECT_EQ(hits.size(), 1u);
}

// With no name function the cases are numbered from 0 in this order, so inserting one in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Cases, LeavingATrigger,
                         ::testing::Values(Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject,
                                           Leave::DestroyImmediately, Leave::DisableTheTrigger, Leave::MakeItATrigger));

// A trigger that switches itself off when entered, as a refuelling station does.
class OneShot : public Behaviour
{
public:
    SKY_COMPONENT(OneShot)
    void OnTriggerEnter(Collider*) override { GetComponent<BoxCollider>()->SetEnabled(false); }
};

TEST_F(PhysicsTest, ATriggerDisabledInItsOwnEnterStillReportsTheExit)
{
    GameObject* station = StaticBox("Station", {0, 0, 0}, {4, 4, 4}, true);
    station->AddComponent<OneShot>();
    ContactLog* log = Logged(station);
    GameObject* plane = BodyBox("Plane", {0, 0, 0}, Vector3::One(), 1, false);
    ContactLog* planeLog = Logged(plane);
    // Left enabled, the trigger would give an enter and three stays. Both lists hold one enter and
    // one exit, so switching off inside the callback neither loses the exit nor repeats it, on
    // either side.
    Steps(4);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Station.TriggerEnter(Plane)", "Station.TriggerExit(Plane)"}));
    EXPECT_EQ(planeLog->lines, (std::vector<std::string>{"Plane.TriggerEnter(Station)", "Plane.TriggerExit(Station)"}));
}

// One drop of a unit box of mass 2. Height and speed set up the start, and expected is the size of
// the relative velocity at first touch.
struct DropCase
{
    const char* name;
    float height; // of the box's underside above the ground
    float speed;  // downwards at the start
    bool gravity;
    float expected; // impact speed
    float tolerance;
};

class Dropping : public PhysicsTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(Dropping, ReportsImpactVelocityAndNormalsOnBothSides)
{
    const DropCase c = GetParam();
    GameObject* ground = Ground();
    // The position is that of the centre, so half the box is added to the height of its underside.
    GameObject* box = BodyBox("Box", {0, c.height + 0.5f, 0}, Vector3::One(), 2, c.gravity);
    RB(box)->SetVelocity({0, -c.speed, 0});
    ContactLog* boxLog = Logged(box);
    ContactLog* groundLog = Logged(ground);
    Steps(150);
    // One entry although the box may rest for many steps: collisions grows when a contact starts,
    // while the stays show up in lines.
    ASSERT_EQ(boxLog->collisions.size(), 1u);
    const Collision& hit = boxLog->collisions[0];
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The velocity is the other object's as seen from this one. The box moves at -10 and the
    // ground at 0, so the box reads +10 and the ground, further down, -10.
    EXPECT_NEAR(hit.relativeVelocity.y, c.expected, c.tolerance);
    EXPECT_NEAR(hit.relativeVelocity.Magnitude(), c.expected, c.tolerance);
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts)
    {
        // The normal points from the other collider towards this one: up for the box, down for the
        // ground.
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);
        EXPECT_EQ(p.thisCollider, box->GetComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider, ground->GetComponent<BoxCollider>());
        // At 10 m/s the box moves 0.2 m in a step, so the contact may be found that far from the
        // surface.
        EXPECT_NEAR(p.point.y, 0, 0.25f);
    }
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const Collision& seen = groundLog->collisions[0];
    EXPECT_EQ(seen.gameObject, box);
    EXPECT_EQ(seen.rigidbody, RB(box));
    EXPECT_NEAR(seen.relativeVelocity.y, -c.expected, c.tolerance);
    EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-3f);
    if (!c.gravity)
        return; // nothing holds it down afterwards
    // Resting on the ground: a stay every step from then on, and no exit.
    EXPECT_EQ(boxLog->Count("CollisionExit"), 0);
    EXPECT_EQ(boxLog->lines.back(), "Box.CollisionStay(Ground)");
    // Lifted away: the contact ends.
    box->transform()->SetPosition({0, 10, 0});
    // Made kinematic so that gravity does not start pulling it back down; the lift alone has to
    // end the contact.
    RB(box)->SetIsKinematic(true);
    Steps(2);
    EXPECT_EQ(boxLog->Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
}

// The fall of 5.1 m gives about sqrt(2 * 9.81 * 5.1) = 10 m/s. Its tolerance is wider because
// speed grows by about 0.2 per step and the touch may come a few steps early or late.
INSTANTIATE_TEST_SUITE_P(Cases, Dropping,
                         ::testing::Values(DropCase{"ThrownAt10", 0.5f, 10, false, 10, 0.01f},
                                           DropCase{"FallenFrom5m", 5.1f, 0, true, 10, 0.6f},
                                           DropCase{"SetDownGently", 0.05f, 0.2f, false, 0.2f, 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollisionsOfAChildColliderReachTheBodysObjectToo)
{
    GameObject* ground = Ground();
    GameObject* plane = GameObject::Create("Plane");
    plane->transform()->SetPosition({0, 3, 0});
    auto* rb = plane->AddComponent<Rigidbody>();
    GameObject* hull = GameObject::Create("PlaneCollider");
    hull->transform()->SetParent(plane->transform(), false);
    hull->transform()->SetLocalPosition({0, -1, 0});
    auto* hullCollider = hull->AddComponent<BoxCollider>();
    ContactLog* planeLog = Logged(plane);
    ContactLog* hullLog = Logged(hull);
    ContactLog* groundLog = Logged(ground);
    // The hull has no body of its own, so it belongs to the one on its parent.
    EXPECT_EQ(hullCollider->attachedRigidbody(), rb);
    Steps(100);
    // The plane has no collider itself and still gets the collision through its body; the hull
    // gets it too, and both name the hull as the collider that touched.
    ASSERT_EQ(planeLog->collisions.size(), 1u);
    ASSERT_EQ(hullLog->collisions.size(), 1u);
    EXPECT_EQ(planeLog->collisions[0].contacts[0].thisCollider, hullCollider);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    // Seen from the ground, the collider is the child but the rigidbody is the parent's.
    EXPECT_EQ(groundLog->collisions[0].collider, hullCollider);
    EXPECT_EQ(groundLog->collisions[0].rigidbody, rb);
    // The hull hangs 1 m below the plane and is half a metre thick below its centre, so the plane
    // comes to rest at 1.5.
    EXPECT_NEAR(plane->transform()->position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhatCollides)
{
    GameObject* ground = Ground();
    ground->SetLayer(9);
    GameObject* ghost = BodyBox("Ghost", {0, 2, 0}, Vector3::One(), 1);
    ghost->SetLayer(8);
    GameObject* solid = BodyBox("Solid", {5, 2, 0}, Vector3::One(), 1);
    Physics::SetLayerCollision(8, 9, false);
    // Set as (8, 9) and read as (9, 8): the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
    Steps(100);
    // Two seconds of free fall from y = 2 go far below -5, while the box on the default layer
    // lands as usual.
    EXPECT_LT(ghost->transform()->position().y, -5);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
    // Switching the pair back on makes the ground solid for it again.
    Physics::SetLayerCollision(8, 9, true);
    ghost->transform()->SetPosition({0, 3, 0});
    // Clears the speed of nearly 20 m/s gained in the fall, so the box drops from rest.
    RB(ghost)->SetVelocity({});
    Steps(100);
    EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.05f);
}
} // namespace
} // namespace sky::test

namespace sky::test
{
namespace
{
TEST_F(PhysicsTest, AColliderDisabledThenDestroyedInOneFrameStillEndsItsContact)
{
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* coin = StaticBox("Coin", {0, 0, 0}, Vector3::One());
    ContactLog* log = zone->AddComponent<ContactLog>();
    Steps(2);
    coin->SetActive(false);
    // Both calls come between two steps, so the physics has to handle the two removals together
    // and still report a single exit, at a time when the coin's name can be read.
    Destroy(coin);
    Steps(2);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Zone.TriggerEnter(Coin)", "Zone.TriggerStay(Coin)",
                                                    "Zone.TriggerExit(Coin)"}));
}

TEST_F(PhysicsTest, AColliderMovedOutOfABodyBecomesStaticAndFollowsItsNewParent)
{
    GameObject* plane = GameObject::Create("Plane");
    plane->transform()->SetPosition({0, 50, 0});
    // Without gravity the plane stays at y = 50, where the last ray expects it after the ten
    // steps.
    plane->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* hull = StaticBox("PlaneCollider", {0, 50, 0}, {2, 1, 2});
    // Passing true keeps the world placement, so the hull stays at the plane's position.
    hull->transform()->SetParent(plane->transform(), true);
    GameObject* rig = GameObject::Create("AnimationRig");
    rig->transform()->SetPosition({20, 10, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 100, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), hull);
    // While it is under the plane, a hit on the hull reports the plane's body.
    EXPECT_EQ(hit.rigidbody, RB(plane));

    // Passing false and zeroing the local position puts the hull at the rig's origin, (20, 10, 0).
    // The rig has no body, so the hit reports none.
    hull->transform()->SetParent(rig->transform(), false);
    hull->transform()->SetLocalPosition({});
    ASSERT_TRUE(Physics::Raycast({20, 100, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), hull);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The hull is 1 high, so its top is half a metre above the rig's 10.
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
    // The rig carries it along, step after step.
    for (int i = 0; i < 10; ++i)
    {
        rig->transform()->Translate({0, 1, 0}, Space::World);
        Steps(1);
    }
    ASSERT_TRUE(Physics::Raycast({20, 100, 0}, Vector3::Down(), hit));
    // Ten moves of 1 m take the rig from 10 to 20, and the top of the hull from 10.5 to 20.5.
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-3f);
    // Nothing of the hull may remain at its old place. The ray is 60 long and reaches y = 40, well
    // past the old 50, and hit is read only if the ray struck something.
    EXPECT_FALSE(Physics::Raycast({0, 100, 0}, Vector3::Down(), hit, 60) && hit.collider->gameObject() == hull);

    // The way back has to work as well: under the plane the collider belongs to its body again.
    hull->transform()->SetParent(plane->transform(), false);
    hull->transform()->SetLocalPosition({});
    ASSERT_TRUE(Physics::Raycast({0, 100, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), hull);
    EXPECT_EQ(hit.rigidbody, RB(plane));
}
} // namespace
} // namespace sky::test
