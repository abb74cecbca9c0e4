// The mission catalogue of the gameplay scene as a designer leaves it: every kind at least
// twice (the drop, fire and formation kinds three times), forty missions, five levels a mode, each mission on one level
// list with its spawn point on a runway, its markers loading, flying markers clear of the ground and landing markers on
// it.
#include "MissionTestSupport.h"

#include <map>
#include <set>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "flight/AiAeroplaneController.h"
#include "flight/WaypointCircuit.h"
#include "menus/LevelSelectionController.h"
#include "menus/MissionLauncher.h"
#include "missions/LevelAttributes.h"
#include "missions/MissionColliderPesticide.h"
#include "missions/PlaceOnGround.h"

namespace sky::test
{
namespace
{
// Height of the first surface (ground, water, a runway) below `p`, or a very low value.
float SurfaceBelow(const Vector3& p)
{
    // The ray starts 2 above `p`, so a point lying on the surface, or up to 2 under it, still
    // meets that surface from above. The mask leaves out colliders on other layers.
    RaycastHit hit;
    if (Physics::Raycast(p + Vector3::Up() * 2, Vector3::Down(), hit, 5000, Layers::GetMask({"Ground", "Water"})))
        return hit.point.y;
    // After a miss, the height difference from this value is about a million, so a check that
    // wants a point within 1 of the surface fails.
    return -1e6f;
}

// Searches depth first: `g` itself, then each child's whole subtree in order, and stops at the
// first match. Gives null when nothing in the hierarchy carries the tag.
GameObject* Tagged(GameObject* g, const char* tag)
{
    if (g->CompareTag(tag))
        return g;
    for (Transform* c : g->transform()->children())
        if (GameObject* found = Tagged(c->gameObject(), tag))
            return found;
    return nullptr;
}
} // namespace

// Swaps the reduced scene of the base fixture for the real gameplay scene. `manager` is pointed at
// the loaded scene's manager, but `keeper` is not set again, so tests here must not use it.
class MissionContent : public MissionTest
{
public:
    void SetUp() override
    {
        // The base set-up comes first because loading the scene needs the registered types and the
        // installed content. The clear then takes away the base's own manager, so the lookup below
        // finds the one from the scene.
        MissionTest::SetUp();
        World::Clear();
        Physics::Init();
        // A fatal failure in SetUp skips the test body, so the tests can use `manager` without
        // checking it for null.
        ASSERT_EQ(SceneManager::LoadSceneNow("GamePlay").Error(), "");
        manager = MissionsManager::Existing();
        ASSERT_NE(manager, nullptr);
    }
};

TEST_F(MissionContent, EveryKindOfThisStepHasAtLeastTwoMissionsAndEachIsOnOneLevelList)
{
    std::string error;
    std::vector<CatalogueEntry> catalogue = ListMissionCatalogue(error);
    ASSERT_EQ(error, "");
    // Indexing the map creates a zero for a kind no mission has, so a missing kind fails the
    // minimum below like one with too few.
    std::map<Enums::MissionType, int> kinds;
    for (const CatalogueEntry& e : catalogue)
    {
        ++kinds[e.MissionType];
        EXPECT_FALSE(e.mode.empty()) << e.name << " is on no level list";
        EXPECT_GT(e.Reward, 0) << e.name;
        EXPECT_GT(e.RequiredAmount, 0) << e.name;
        // Asking for fewer than the objectives is allowed, such as 2 of 3. Asking for 4 of 3 would
        // need more reports than there are markers.
        EXPECT_LE(e.RequiredAmount, e.objectives) << e.name;
    }
    for (Enums::MissionType k :
         {Enums::MissionType::Checkpoints, Enums::MissionType::MultipleCheckpoints, Enums::MissionType::StayLow,
          Enums::MissionType::Crash, Enums::MissionType::FirstLanding, Enums::MissionType::NightLand,
          Enums::MissionType::BonusCoins})
        EXPECT_GE(kinds[k], 2) << EnumName(k);
    // The kinds flown with drops, fire and other aircraft: three missions each at least.
    for (Enums::MissionType k :
         {Enums::MissionType::Secrets, Enums::MissionType::Escort, Enums::MissionType::RefuelingQuest,
          Enums::MissionType::AttackPlanes, Enums::MissionType::FireRescue})
        EXPECT_GE(kinds[k], 3) << EnumName(k);
    // The minimums above add up to only 29 missions (7 kinds of 2 and 5 kinds of 3), so the total
    // needs its own check.
    EXPECT_GE(catalogue.size(), 40u);

    auto* levels = LevelSelectionController::Existing();
    ASSERT_NE(levels, nullptr);
    // Checks the lists against the catalogue both ways: each card must name a known mission, and
    // each mission must be counted exactly once. A count of 0 means it is on no list, 2 that it is
    // on two lists or twice on one.
    std::map<std::string, int> listed;
    for (int mode = 0; mode < kModeCount; ++mode)
        for (const Ref<LevelAttributes>& card : levels->LevelsOf(static_cast<Modes>(mode)))
        {
            ASSERT_TRUE(card.Get());
            ++listed[card->Name];
            EXPECT_NE(manager->GetMission(card->Name), nullptr) << card->Name << " is listed but not in the catalogue";
        }
    for (const CatalogueEntry& e : catalogue)
        EXPECT_EQ(listed[e.name], 1) << e.name;
    // The lessons' levels; five levels at least in every other mode.
    EXPECT_GE(levels->LevelsOf(Modes::Tutorial).size(), 3u);
    for (Modes mode : {Modes::Cargo, Modes::Career, Modes::Rescue, Modes::FreeFlight})
        EXPECT_GE(levels->LevelsOf(mode).size(), 5u) << EnumName(mode);
}

// The action button shows what the press hands out: a crate, water or pesticide, a missile.
TEST_F(MissionContent, AMissionWithAnActionShowsItsFaceOnTheActionButton)
{
    using Kind = Enums::InteractableObjectType;
    // Counts the objectives that were really compared. Without it the test would pass on a
    // catalogue that has no action at all.
    int actions = 0;
    for (const Ref<Mission>& r : manager->mission)
    {
        Mission* m = r.Get();
        ASSERT_TRUE(m);
        for (const Objective& o : m->MissionObjectives)
        {
            // The kind belongs to the objective but the drop type to the whole mission, so a
            // mission cannot mix, say, missile and crate objectives and still pass. A new kind
            // falls into the last branch and is expected to be an air drop.
            Kind k = o.InteractableObjectType;
            if (k == Kind::None || k == Kind::Pick)
                continue;
            ++actions;
            if (k == Kind::MissileFire)
                EXPECT_EQ(m->DropType, Enums::DropType::Missile) << m->name;
            else if (k == Kind::ConstantDrop)
                EXPECT_TRUE(m->DropType == Enums::DropType::SprayWater ||
                            m->DropType == Enums::DropType::SprayPesticides)
                    << m->name << ": " << EnumName(m->DropType);
            else
                EXPECT_EQ(m->DropType, Enums::DropType::AirDrop) << m->name;
        }
    }
    EXPECT_GT(actions, 10);
}

TEST_F(MissionContent, SpawnPointsAreOnARunwayAndMarkersClearOfTheGroundOrOnIt)
{
    for (const Ref<Mission>& r : manager->mission)
    {
        Mission* m = r.Get();
        ASSERT_TRUE(m);
        Transform* spawn = m->SpawnPoint.Get();
        ASSERT_TRUE(spawn) << m->name << " has no spawn point";
        // Accepts 0.5 to 1.5 above the surface: over a runway at height 12, a spawn point at 13
        // passes and one at 13.6 fails.
        EXPECT_NEAR(spawn->position().y - SurfaceBelow(spawn->position()), 1, 0.5) << m->name << ": on its wheels";
        int i = 0;
        for (Objective& o : m->MissionObjectives)
        {
            std::string place = m->name + " objective " + std::to_string(i++);
            GameObject* location = o.ObjectiveLocation.Get();
            ASSERT_TRUE(location) << place;
            std::shared_ptr<Prefab> prefab = o.CheckPointObject.Get();
            ASSERT_TRUE(prefab) << place << ": marker " << o.CheckPointObject.Path();
            // The marker is made only to read its tags and components. Apart from a route's
            // waypoints, heights are measured at the objective's location, not at the marker.
            GameObject* marker =
                Instantiate(*prefab, location->transform()->position(), location->transform()->rotation());
            ASSERT_TRUE(marker) << place;
            Vector3 p = location->transform()->position();
            // The branches run from the most specific marker to the most general, and the first
            // match decides the height rule. A marker that fits two branches is held only to the
            // earlier one.
            if (Tagged(marker, "Airport") || Tagged(marker, "AirportParking") || Tagged(marker, "Rescue"))
            {
                EXPECT_NEAR(p.y, SurfaceBelow(p), 1) << place << ": a landing zone or rescue pad lies on the surface";
                if (Transform* touchdown = location->transform()->Find("Touchdown"))
                {
                    EXPECT_NEAR(touchdown->position().y, SurfaceBelow(touchdown->position()), 1) << place;
                }
            }
            else if (auto* ai = marker->GetComponentInChildren<AiAeroplaneController>(true))
            {
                // A route: every waypoint high above the hills under it.
                WaypointCircuit* route = ai->GetComponentInParent<WaypointCircuit>();
                // The aircraft is a direct child of its route, beside the waypoints, so the loop
                // below skips it. The count keeps a route with no waypoints from passing.
                ASSERT_TRUE(route) << place;
                int waypoints = 0;
                for (Transform* w : route->transform()->children())
                    if (w != ai->transform())
                    {
                        ++waypoints;
                        EXPECT_GE(w->position().y - SurfaceBelow(w->position()), 120)
                            << place << ": " << w->gameObject()->GetName();
                    }
                EXPECT_GE(waypoints, 4) << place;
            }
            else if (marker->GetComponent<PlaceOnGround>())
            {
                // Put on the ground where it is made (a fire on a hillside).
            }
            else if (Tagged(marker, "TargetPosition") || Tagged(marker, "AirportLoading") ||
                     marker->GetComponent<MissionColliderPesticide>())
            {
                EXPECT_NEAR(p.y, SurfaceBelow(p), 1)
                    << place << ": a target, a field or a loading bay lies on the ground";
            }
            else
            {
                // A marker of a kind no branch knows stops the test here instead of being measured
                // as a flying one. A new marker kind needs its own branch or one of these tags.
                ASSERT_TRUE(Tagged(marker, "Mission") || Tagged(marker, "Coin") || Tagged(marker, "Capture"))
                    << place << ": a ring, a coin or a place to film";
                EXPECT_GE(p.y - SurfaceBelow(p), 25) << place << ": clear of the ground";
            }
            // Removed at once, so markers do not pile up in the scene while later objectives are
            // measured.
            World::DestroyImmediate(marker);
        }
    }
}
} // namespace sky::test
