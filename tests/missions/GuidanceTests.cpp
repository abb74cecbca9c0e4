// The objective indicator: where the marker goes for an objective on screen, off to a side and
// behind; its distance label; the nearby and gone-far events; and in the game's own flight
// screen, the marker over the first ring once it is the current objective; and the
// demonstration cycler that has the follow camera point out one objective after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cameras/AutoCam.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "missions/CurrentMissionController.h"
#include "missions/Mission.h"
#include "missions/MissionWaypoint.h"
#include "support/GameScene.h"

namespace sky::test
{
// PlaceOnScreen is called with its limits set by hand and no scene behind it. In front of the
// camera, x and y are clamped separately, so {3000, 900} lands on the corner {1260, 680}. Behind
// it, the marker goes to the side edge opposite the half it projects into, while y is kept: x 300
// gives 1260, and 900 gives 20. The exact middle, 640, must still pick an edge, and goes to 20.
TEST(Guidance, TheMarkerSitsOnTheObjectiveOrSlidesAlongTheEdge)
{
    MissionWaypoint w;
    w.minX = 20;
    w.maxX = 1260;
    w.minY = 40;
    w.maxY = 680;
    struct Row
    {
        const char* what;
        Vector3 projected;
        bool behind;
        Vector2 placed;
    };
    // clang-format off
    const Row rows[] = {
        {"on screen",                  {400, 300, 50},   false, {400, 300}},
        {"off to the left",            {-900, 300, 50},  false, {20, 300}},
        {"off to the right and above", {3000, 900, 50},  false, {1260, 680}},
        {"below the bottom edge",      {640, -50, 50},   false, {640, 40}},
        {"behind, seen left of centre",{300, 200, -50},  true,  {1260, 200}},
        {"behind, seen right of centre",{900, 200, -50}, true,  {20, 200}},
        {"straight behind, at middle", {640, 360, -50},  true,  {20, 360}},
    };
    // clang-format on
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // The last argument is the screen width; its half, 640, decides the edge for an objective
        // behind the camera.
        Vector2 p = w.PlaceOnScreen(r.projected, r.behind, 1280);
        EXPECT_FLOAT_EQ(p.x, r.placed.x);
        EXPECT_FLOAT_EQ(p.y, r.placed.y);
    }
}

// The side band narrows the height only when x ends on a side edge. {-900, 650} first becomes x 20
// with an allowed height of 650, which the band then lowers to 430. {640, 900} stays off the
// sides, so the ordinary top limit of 680 applies. In a corner the band wins over the bottom
// limit: {-50, -50} ends at 300, not 40.
TEST(Guidance, OnASideEdgeTheMarkerKeepsToTheSideBand)
{
    MissionWaypoint w;
    w.minX = 20;
    w.maxX = 1260;
    w.minY = 40;
    w.maxY = 680;
    w.sideMinY = 300;
    w.sideMaxY = 430;
    struct Row
    {
        const char* what;
        Vector3 projected;
        bool behind;
        Vector2 placed;
    };
    // clang-format off
    const Row rows[] = {
        {"on screen, high up: no band", {400, 650, 50},   false, {400, 650}},
        {"top edge, not at a side",     {640, 900, 50},   false, {640, 680}},
        {"off to the left, high up",    {-900, 650, 50},  false, {20, 430}},
        {"off to the right, low down",  {2000, 60, 50},   false, {1260, 300}},
        {"off to the left, in the band",{-900, 350, 50},  false, {20, 350}},
        {"behind, near the top",        {300, 700, -50},  true,  {1260, 430}},
        {"corner below and left",       {-50, -50, 50},   false, {20, 300}},
    };
    // clang-format on
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        Vector2 p = w.PlaceOnScreen(r.projected, r.behind, 1280);
        EXPECT_FLOAT_EQ(p.x, r.placed.x);
        EXPECT_FLOAT_EQ(p.y, r.placed.y);
    }
}

TEST(Guidance, TheDistanceShowsInWholeMetres)
{
    struct Row
    {
        float metres;
        const char* text;
    };
    // The fraction is cut off, not rounded: 999.99 reads 999m. Beyond a thousand the label stays
    // in metres.
    for (Row r : {Row{0, "0m"}, Row{31.9f, "31m"}, Row{999.99f, "999m"}, Row{1200.5f, "1200m"}})
        EXPECT_EQ(MissionWaypoint::MeterText(r.metres), r.text);
}

namespace
{
class Indicator : public GameScene
{
};
} // namespace

TEST_F(Indicator, FollowsTheCurrentRingAndTellsWhenTheAircraftIsNear)
{
    StartMission("ValleyRun");
    MissionWaypoint* w = MissionWaypoint::Existing();
    ASSERT_TRUE(w);
    AeroplaneController* ac = Aircraft();
    // Take-off shows the first objective; the marker follows it from the follow camera rig.
    for (int i = 0; i < 1500 && !w->m_Target; ++i)
    {
        // The first 101 frames leave the aircraft alone; after that it is raised 15 units a frame
        // until it counts as having taken flight. The loop's limit of 1500 frames turns a missing
        // objective into a failed assertion instead of an endless wait.
        if (i > 100 && !ac->m_HasTakenFlight)
            ac->transform()->SetPosition(ac->transform()->position() + Vector3(0, 15, 0));
        Frames(1);
    }
    ASSERT_TRUE(w->m_Target) << "no objective report";
    ASSERT_TRUE(w->WaypointObject->activeInHierarchy());
    Frames(2);
    Camera* cam = GameController::Instance->aeroplaneMainCamera.Get();
    ASSERT_TRUE(cam);
    // The marker is drawn at the target plus m_Offset, whereas the distance checked further down
    // is measured to the target itself.
    Vector3 at = w->m_Target->position() + w->m_Offset;
    Vector3 seen = cam->WorldToScreenPoint(at);
    Vector2 marker = w->m_Image->GetComponent<RectTransform>()->position();
    // The first ring is straight ahead up the valley: on screen, with the marker on it.
    ASSERT_TRUE(seen.z > 0 && seen.x > w->minX && seen.x < w->maxX && seen.y > w->minY && seen.y < w->maxY)
        << seen.x << " " << seen.y << " " << seen.z;
    EXPECT_NEAR(marker.x, seen.x, 2);
    EXPECT_NEAR(marker.y, seen.y, 2);
    float d = Vector3::Distance(w->m_Player->position(), w->m_Target->position());
    EXPECT_NEAR(w->distanceFromCheckpoint, d, 1);
    EXPECT_EQ(w->m_Meter->text(), MissionWaypoint::MeterText(w->distanceFromCheckpoint));

    // Turned round: the ring is behind, and the marker goes to an edge.
    ac->GetRigidbody()->SetIsKinematic(true);
    // Multiplying from the left turns the aircraft about the world's vertical axis. Either side
    // edge is accepted below, since the side depends on where the ring projects.
    w->m_Player->SetRotation(Quaternion::Euler(0, 180, 0) * w->m_Player->rotation());
    Frames(1);
    marker = w->m_Image->GetComponent<RectTransform>()->position();
    EXPECT_TRUE(std::abs(marker.x - w->minX) < 1 || std::abs(marker.x - w->maxX) < 1) << marker.x;

    // Nearby within the mission's interaction range, gone far beyond it, neither at exactly it.
    int nearby = 0, far = 0;
    // The counter's address serves as the subscriber's key. The lambdas refer to locals of this
    // test, so they must be unsubscribed before it returns; the reactivation at the end does that.
    MissionWaypoint::PlaneNearby.Add(&nearby, [&nearby] { ++nearby; });
    MissionWaypoint::PlaneGoneFar.Add(&far, [&far] { ++far; });
    struct Row
    {
        float range;
        int nearby, far;
    };
    // Both ranges are taken from the distance measured before the loop, which holds because the
    // aircraft is kinematic. At a distance of 400, for instance, a range of 450 must raise only
    // the nearby event and 350 only the far one.
    for (Row r : {Row{w->distanceFromCheckpoint + 50, 1, 0}, Row{w->distanceFromCheckpoint - 50, 0, 1}})
    {
        // Cleared for each row, so that the counts belong to the single frame that follows.
        nearby = far = 0;
        w->minDistanceFromInteractionPoint = r.range;
        Frames(1);
        EXPECT_EQ(nearby, r.nearby) << r.range;
        EXPECT_EQ(far, r.far) << r.range;
    }
    // The last row left the range 50 short of the distance, so silence here comes from the switch
    // and not from the position.
    w->SetWayPointIndicator(false);
    nearby = far = 0;
    Frames(3);
    EXPECT_EQ(nearby + far, 0) << "a switched-off indicator measures nothing";
    EXPECT_FALSE(w->WaypointObject->activeSelf());
    // Its activation drops every subscriber.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    EXPECT_FALSE(MissionWaypoint::PlaneNearby.HasSubscribers());
    EXPECT_FALSE(MissionWaypoint::PlaneGoneFar.HasSubscribers());
}

// Both comparisons are strict. The target lies 300 along one axis, so the distance comes out as
// exactly 300 with no rounding to tip it either way.
TEST_F(Indicator, AtExactlyTheRangeNeitherEventIsRaised)
{
    StartMission("ValleyRun");
    MissionWaypoint* w = MissionWaypoint::Existing();
    GameObject* target = GameObject::Create("Target");
    GameObject* player = GameObject::Create("Player");
    target->transform()->SetPosition({0, 0, 300});
    w->SetWayPoint(player->transform(), target->transform());
    // Enabled by hand, as no take-off happens here to show an objective.
    w->isDisabled = false;
    w->minDistanceFromInteractionPoint = 300;
    int events = 0;
    MissionWaypoint::PlaneNearby.Add(&events, [&events] { ++events; });
    MissionWaypoint::PlaneGoneFar.Add(&events, [&events] { ++events; });
    Frames(3);
    // Proves that the indicator did measure, without which the absence of events would mean
    // nothing.
    EXPECT_FLOAT_EQ(w->distanceFromCheckpoint, 300);
    EXPECT_EQ(events, 0);
    // The events are static and outlive the test, while the lambdas refer to its local counter.
    MissionWaypoint::PlaneNearby.Remove(&events);
    MissionWaypoint::PlaneGoneFar.Remove(&events);
}
} // namespace sky::test

namespace sky::test
{
namespace
{
class DemoCycler : public GameScene
{
public:
    GameObject* Objective(const char* name, Vector3 at)
    {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g;
    }
    static float Degrees(Vector3 a, Vector3 b)
    {
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // hence the clamp below.
        float c = Vector3::Dot(a.Normalized(), b.Normalized());
        return std::acos(std::clamp(c, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static void Seconds(float s)
    {
        // Adding a half rounds to the nearest step, so a quotient that falls a hair short of a
        // whole number does not lose a tick.
        for (int i = 0, n = static_cast<int>(s / Time::kFixedDeltaTime + 0.5f); i < n; ++i)
            World::Tick(Time::kFixedDeltaTime);
    }
};
} // namespace

TEST_F(DemoCycler, TheCameraLooksAtEachObjectiveInTurnAndTheMarkerMovesThere)
{
    GameObject* aircraft = GameObject::Create("Aircraft"); // at the origin, facing +z
    AutoCam* cam = GameObject::Create("Rig")->AddComponent<AutoCam>();
    // Keeps the rig on the target assigned by hand below.
    cam->m_AutoTargetPlayer = false;
    cam->m_Target = aircraft->transform();
    GameObject* a = Objective("A", {0, 0, 100});
    GameObject* b = Objective("B", {100, 0, 100});
    GameObject* c = Objective("C", {100, 50, 300});
    GameObject* particles = GameObject::Create("Particles");
    CurrentMissionController* demo = GameObject::Create("Demo")->AddComponent<CurrentMissionController>();
    // Filled in after the component is added, so the cycler has to read the list during the ticks
    // that follow, not on being added.
    demo->m_CurrentMission.m_Objectives = {a, b, c};
    demo->m_CurrentMission.m_particles = particles;
    Seconds(0.1f);

    EXPECT_EQ(CurrentMissionController::Instance.Get(), demo);
    EXPECT_EQ(demo->m_autoCam.Get(), cam) << "found in the scene";
    EXPECT_EQ(cam->m_CurrentObjective.Get(), a->transform());
    EXPECT_FALSE(cam->LookingAtTarget()) << "no look before the take-off or the next objective";
    EXPECT_LT(Vector3::Distance(particles->transform()->position(), a->transform()->position()), 0.01f);
    // Each objective from the second on faces the one before it, level.
    EXPECT_LT(Degrees(b->transform()->forward(), {-1, 0, 0}), 0.5f);
    // C stands 50 higher than B and 200 beyond it. Facing B directly would tilt it down by about
    // 14 degrees, so the half-degree limit proves that height is ignored.
    EXPECT_LT(Degrees(c->transform()->forward(), {0, 0, -1}), 0.5f);

    GameObject* second = GameObject::Create("Second");
    second->AddComponent<CurrentMissionController>();
    // A handle taken while it lives: the object itself is freed once it removes itself.
    Ref<GameObject> secondHandle = second;
    // The removal needs ticks to take effect, and the first cycler must remain the Instance
    // afterwards.
    Seconds(0.1f);
    EXPECT_FALSE(static_cast<bool>(secondHandle)) << "a second cycler removes itself";
    EXPECT_EQ(CurrentMissionController::Instance.Get(), demo);

    demo->StartNextObjective();
    EXPECT_EQ(demo->m_CurrentMission.m_CurrentObjective, 1);
    EXPECT_EQ(cam->m_CurrentObjective.Get(), b->transform());
    EXPECT_TRUE(cam->LookingAtTarget());
    EXPECT_LT(Vector3::Distance(particles->transform()->position(), b->transform()->position()), 0.01f);
    Seconds(3);
    // B lies 45 degrees to the right of the aircraft's heading; 3 s into the look the camera must
    // be within 10 degrees of it.
    EXPECT_LT(Degrees(cam->transform()->forward(), {1, 0, 1}), 10.0f) << "turned towards the objective";
    // Brings the look to 5.5 s, just past its 5 s.
    Seconds(2.5f);
    EXPECT_FALSE(cam->LookingAtTarget()) << "the look lasts 5 s";
    Seconds(4);
    EXPECT_LT(Degrees(cam->transform()->forward(), {0, 0, 1}), 5.0f) << "following the aircraft again";

    demo->StartNextObjective();
    // Two steps from index 1: to 2, then round to 0.
    demo->StartNextObjective();
    EXPECT_EQ(demo->m_CurrentMission.m_CurrentObjective, 0) << "wraps after the last";
    EXPECT_EQ(cam->m_CurrentObjective.Get(), a->transform());
    // Outlasts the look begun by the last step, so that the next one can only come from the
    // take-off.
    Seconds(6);
    ASSERT_FALSE(cam->LookingAtTarget());
    AeroplaneController::OnPlaneHasTakenFlight.Invoke();
    EXPECT_TRUE(cam->LookingAtTarget()) << "the take-off starts a look";
    demo->gameObject()->SetActive(false);
    // Lets the look from the first take-off run out; otherwise it could be mistaken for a reaction
    // to the second.
    Seconds(6);
    AeroplaneController::OnPlaneHasTakenFlight.Invoke();
    EXPECT_FALSE(cam->LookingAtTarget()) << "a disabled cycler hears no take-off";
}
} // namespace sky::test
