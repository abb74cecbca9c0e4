// Computer-flown aircraft on the game's own routes: they keep to the route lap after lap in
// smooth banked turns, climb over a hill in their way, and are removed once they leave the
// flying world, as is a missile.
#include "MissionTestSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AiAeroplaneController.h"
#include "flight/WaypointCircuit.h"
#include "missions/Bullet.h"

namespace sky::test
{
class AiFlight : public MissionTest
{
public:
    void SetUp() override
    {
        MissionTest::SetUp();
        Hill({0, -5, 0}, {12000, 10, 12000});
    }
    static void Hill(const Vector3& centre, const Vector3& size)
    {
        GameObject* g = GameObject::Create("Ground");
        g->SetLayer(Layers::NameToLayer("Ground"));
        g->transform()->SetPosition(centre);
        g->AddComponent<BoxCollider>()->SetSize(size);
    }
    // A route template placed at its first waypoint, as a mission places it.
    static AiAeroplaneController* Fly(const std::string& route, const Vector3& at)
    {
        std::shared_ptr<Prefab> p = PrefabRef(route).Get();
        if (!p)
            return nullptr;
        GameObject* g = Instantiate(*p, at, Quaternion::Identity());
        return g ? g->GetComponentInChildren<AiAeroplaneController>() : nullptr;
    }
    static float DistanceToRoute(const WaypointCircuit& route, const Vector3& p)
    {
        float best = Mathf::Infinity;
        for (float d = 0; d < route.Length; d += 4)
            best = std::min(best, (route.GetRoutePosition(d) - p).Magnitude());
        return best;
    }
};

// Three laps of the tanker's circuit: never far off the route, banked no more than its pilot
// allows, and the bank changes smoothly (no step-to-step wobble).
TEST_F(AiFlight, AnAircraftKeepsToItsRouteLapAfterLapInSmoothBankedTurns)
{
    AiAeroplaneController* ai = Fly("missions/routes/TankerLink0", {0, 300, 0});
    ASSERT_TRUE(ai);
    WaypointCircuit* route = ai->GetComponentInParent<WaypointCircuit>();
    auto* pilot = ai->GetComponent<AeroplaneAiControl>();
    ASSERT_TRUE(route && pilot);
    Frames(1);
    ASSERT_GT(route->Length, 1000);
    float lapSeconds = route->Length / 80.0f;
    float worst = 0, maxBank = 0, maxBankStep = 0, travelled = 0;
    float lastRoll = ai->RollAngle;
    Vector3 last = ai->transform()->position();
    int steps = static_cast<int>(3 * lapSeconds / Time::kFixedDeltaTime);
    for (int i = 0; i < steps; ++i)
    {
        Frames(1);
        Vector3 now = ai->transform()->position();
        travelled += (now - last).Magnitude();
        last = now;
        float bankStep = std::fabs(ai->RollAngle - lastRoll) * Mathf::Rad2Deg;
        lastRoll = ai->RollAngle;
        // After the first half minute of settling onto the route.
        if (i * Time::kFixedDeltaTime < 30)
            continue;
        if (i % 10 == 0)
            worst = std::max(worst, DistanceToRoute(*route, now));
        maxBank = std::max(maxBank, std::fabs(ai->RollAngle) * Mathf::Rad2Deg);
        maxBankStep = std::max(maxBankStep, bankStep);
    }
    EXPECT_GT(travelled, 2.5f * route->Length) << "three laps flown";
    EXPECT_LT(worst, 90) << "metres off the route at most";
    EXPECT_LT(maxBank, pilot->m_MaxRollAngle + 12) << "degrees of bank";
    EXPECT_GT(maxBank, 5) << "it does bank into the turns";
    EXPECT_LT(maxBankStep, 1.0f) << "degrees of bank change in one step";
}

// A hill higher than the route in its way: the aircraft climbs over it with room to spare.
TEST_F(AiFlight, AnAircraftFliesOverAHillInItsWay)
{
    // The spy's route at 270 m; a block 320 m high (higher than any hill of the island, and
    // higher than the route) stands under its far side.
    AiAeroplaneController* ai = Fly("missions/routes/ShadowRun0", {0, 270, 0});
    ASSERT_TRUE(ai);
    WaypointCircuit* route = ai->GetComponentInParent<WaypointCircuit>();
    ASSERT_TRUE(route);
    Frames(1);
    Vector3 far = route->GetRoutePosition(route->Length * 0.5f);
    Hill({far.x, 160, far.z}, {500, 320, 500});
    float lowest = Mathf::Infinity;
    bool overHill = false;
    for (int i = 0; i < 120 * 50; ++i)
    {
        Frames(1);
        Vector3 p = ai->transform()->position();
        if (std::fabs(p.x - far.x) < 250 && std::fabs(p.z - far.z) < 250)
        {
            overHill = true;
            lowest = std::min(lowest, p.y - 320);
        }
    }
    ASSERT_TRUE(overHill) << "its route passes over the hill";
    EXPECT_GT(lowest, 30) << "metres above the hilltop at the lowest";
    EXPECT_TRUE(ai->gameObject()->activeInHierarchy());
}

// Out of the flying world: an aircraft or a missile there is taken away.
TEST_F(AiFlight, AnAircraftOrMissileOutOfTheWorldIsRemoved)
{
    AiAeroplaneController* inside = Fly("missions/routes/ShadowRun0", {0, 270, 0});
    AiAeroplaneController* outside = Fly("missions/routes/ShadowRun0", {4700, 270, 0});
    ASSERT_TRUE(inside && outside);
    Ref<GameObject> gone = outside->gameObject();
    std::shared_ptr<Prefab> missile = PrefabRef("missions/objects/Missile").Get();
    ASSERT_TRUE(missile);
    // Fired outwards from near the edge, with nothing to home on but the aircraft behind it.
    GameObject* m = Instantiate(*missile, {4450, 300, 0}, Quaternion::LookRotation(Vector3::Right()));
    Ref<GameObject> shot = m;
    Frames(3);
    EXPECT_FALSE(gone.Get()) << "the aircraft outside";
    EXPECT_TRUE(inside->gameObject()->activeInHierarchy());
    Seconds(1.5f);
    EXPECT_FALSE(shot.Get()) << "the missile that flew out";
}
} // namespace sky::test
