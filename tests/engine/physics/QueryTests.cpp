// Ray casts and overlaps: masks, triggers, lengths, every kind of shape, compound children.

#include "PhysicsTestSupport.h"
#include "engine/core/Terrain.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WaterCollider.h"

namespace sky::test
{
namespace
{
// One ray and the closest hit it should give in the scene from Build. When expected is empty,
// distance and normal are not looked at.
struct RayCase
{
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    const char* expected; // object hit, or "" for none
    float distance;
    Vector3 normal;
};

class Raycasts : public PhysicsTest, public ::testing::WithParamInterface<RayCase>
{
protected:
    // The ball fills y = 4 to 6 on layer 8, below the trigger cloud at 9 to 11. The pole stands
    // apart at x = 10 and the hidden box at x = -10, so a vertical ray meets one group at a time.
    void Build()
    {
        Ground(); // top at 0, bottom at -1
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({0, 5, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(1);
        ball->SetLayer(8);
        StaticBox("Cloud", {0, 10, 0}, {2, 2, 2}, true);
        GameObject* pole = GameObject::Create("Pole");
        pole->transform()->SetPosition({10, 3, 0});
        auto* cap = pole->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.5f);
        // The height includes the round caps: centred at y = 3, the pole reaches from 0 to 6.
        // Direction 1 stands it along y.
        cap->SetHeight(6);
        cap->SetDirection(1);
        GameObject* hidden = StaticBox("Hidden", {-10, 2, 0}, Vector3::One());
        hidden->SetLayer(Layers::kIgnoreRaycast);
    }
};

TEST_P(Raycasts, ClosestHit)
{
    Build();
    const RayCase c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, LayerMask(c.mask), c.triggers);
    // Tests the first character, so an empty string means that no hit is expected.
    if (!*c.expected)
    {
        // The streamed message is evaluated only if the expectation fails, that is when there was
        // a hit, so hit.transform is not followed after a miss.
        EXPECT_FALSE(got) << hit.transform->gameObject()->GetName();
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject()->GetName(), c.expected);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    // Distances are in metres whatever the length of the direction. The ray from x = 20 along (-2,
    // 0, 0) meets the pole's side at x = 10.5, which is 9.5 and not 4.75.
    Vector3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR(Vector3::Distance(hit.point, expectedPoint), 0, 2e-3f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 2e-3f);
    // Nothing in Build has a body.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

constexpr uint32_t kAll = 0xFFFFFFFFu;
// All layers but 8, the ball's.
constexpr uint32_t kNoBall = ~(1u << 8);
// Distances follow from the scene: from y = 20 the ball's top at 6 is 14 away, the cloud's top at
// 11 is 9 away and the hidden box's top at 2.5 is 17.5 away. The limits 13.9 and 14.1 bracket the
// ball. A zero direction must report a miss. The last argument turns each name into the test's
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raycasts,
    ::testing::Values(
        RayCase{"DownOntoTheBall", {0, 20, 0}, {0, -1, 0}, Mathf::Infinity, kAll, false, "Ball", 14, {0, 1, 0}},
        RayCase{"TriggersWhenAsked", {0, 20, 0}, {0, -1, 0}, Mathf::Infinity, kAll, true, "Cloud", 9, {0, 1, 0}},
        RayCase{"MaskSkipsTheBall", {0, 20, 0}, {0, -1, 0}, Mathf::Infinity, kNoBall, false, "Ground", 20, {0, 1, 0}},
        RayCase{"TooShort", {0, 20, 0}, {0, -1, 0}, 13.9f, kAll, false, "", 0, {}},
        // clang-format off
        RayCase{"LongEnough", {0, 20, 0}, {0, -1, 0}, 14.1f, kAll, false, "Ball", 14, {0, 1, 0}},
        RayCase{"FromBelow", {0, -5, 0}, {0, 1, 0}, Mathf::Infinity, kAll, false, "Ground", 4, {0, -1, 0}},
        RayCase{"SideOfTheCapsule", {20, 3, 0}, {-2, 0, 0}, Mathf::Infinity, kAll, false, "Pole", 9.5f, {1, 0, 0}},
        RayCase{"CapOfTheCapsule", {10, 20, 0}, {0, -1, 0}, Mathf::Infinity, kAll, false, "Pole", 14, {0, 1, 0}},
        RayCase{"IgnoreRaycastByDefault", {-10, 20, 0}, {0, -1, 0}, Mathf::Infinity,
                Physics::kDefaultRaycastLayers.value, false, "Ground", 20, {0, 1, 0}},
        RayCase{"IgnoreRaycastWhenNamed", {-10, 20, 0}, {0, -1, 0}, Mathf::Infinity, kAll, false, "Hidden", 17.5f,
                {0, 1, 0}},
        RayCase{"NothingThere", {0, 20, 0}, {0, 1, 0}, Mathf::Infinity, kAll, true, "", 0, {}},
        // clang-format on
        RayCase{"NoDirection", {0, 20, 0}, {0, 0, 0}, Mathf::Infinity, kAll, true, "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst)
{
    Ground();
    StaticBox("A", {0, 2, 0}, Vector3::One());
    StaticBox("B", {0, 5, 0}, Vector3::One(), true);
    std::vector<RaycastHit> hits;
    // From y = 10 the tops are 4.5 away for B, 7.5 for A and 10 for the ground. Creation order is
    // the reverse, so the list must really be sorted.
    ASSERT_EQ(Physics::RaycastAll({0, 10, 0}, Vector3::Down(), hits, Mathf::Infinity, LayerMask::All(), true), 3);
    EXPECT_EQ(hits[0].collider->gameObject()->GetName(), "B");
    EXPECT_EQ(hits[1].collider->gameObject()->GetName(), "A");
    EXPECT_EQ(hits[2].collider->gameObject()->GetName(), "Ground");
    // By default triggers are left out, which drops B.
    EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, Vector3::Down(), hits), 2);
}

TEST_F(PhysicsTest, AColliderLeavesQueriesTheMomentItIsDisabled)
{
    Ground();
    GameObject* roof = StaticBox("Roof", {0, 5, 0}, {4, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), roof);
    // No step runs between the change and the next ray, so queries can't wait for the simulation
    // to notice it.
    roof->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject()->GetName(), "Ground");
    roof->GetComponent<BoxCollider>()->SetEnabled(true);
    roof->transform()->SetPosition({0, 7, 0}); // moved by game code: seen at once too
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    // The roof is 1 thick, so its top is now at 7.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, RayHitsOnABodyNameTheChildColliderAndTheBody)
{
    GameObject* plane = GameObject::Create("Plane");
    plane->transform()->SetPosition({0, 10, 0});
    auto* rb = plane->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* wing = GameObject::Create("Wing");
    wing->transform()->SetParent(plane->transform(), false);
    wing->transform()->SetLocalPosition({3, 0, 0});
    // The wing covers x = 1 to 5 and the fuselage only -0.5 to 0.5, so the rays at x = 3 and x = 0
    // each meet one child. The wing's top is at 10.1, hence 9.9 from y = 20.
    wing->AddComponent<BoxCollider>()->SetSize({4, 0.2f, 1});
    GameObject* body = GameObject::Create("Fuselage");
    body->transform()->SetParent(plane->transform(), false);
    body->AddComponent<BoxCollider>()->SetSize({1, 1, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 20, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), wing);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 9.9f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), body);
    // Each child keeps its own layer for masks.
    wing->SetLayer(8);
    // With the wing's layer masked out nothing else lies under x = 3. The fuselage, still on its
    // own layer, doesn't stand in for it although both belong to one body.
    EXPECT_FALSE(Physics::Raycast({3, 20, 0}, Vector3::Down(), hit, 50, LayerMask(~(1u << 8))));
}

// Offers a mesh through the MeshProvider interface, so that a MeshCollider on the same object can
// find one without being given it directly.
class QuadProvider : public Component, public MeshProvider
{
public:
    SKY_COMPONENT(QuadProvider)
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const MeshData> GetMeshData() const override { return mesh; }
};

// The bits of i choose the signs of a corner: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5
// is (half, -half, half). The indices refer to that numbering, two triangles for each of the six
// faces.
std::shared_ptr<MeshData> Cube(float half)
{
    auto m = std::make_shared<MeshData>();
    for (int i = 0; i < 8; ++i)
        m->positions.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    m->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return m;
}

TEST_F(PhysicsTest, MeshCollidersUseTheObjectsMeshOrOneSetInCode)
{
    auto ramp = std::make_shared<MeshData>();
    // The surface climbs from 0 at x = -5 to 2 at x = 5, so it is 1 high in the middle, and the
    // object adds 1 more: the ray must hit at y = 2. A slope of 2 in 10 has the unit normal (-1,
    // 5, 0) / sqrt(26).
    ramp->positions = {{-5, 0, -5}, {5, 2, -5}, {-5, 0, 5}, {5, 2, 5}};
    ramp->indices = {0, 1, 2, 1, 3, 2};
    GameObject* floor = GameObject::Create("Ramp");
    floor->transform()->SetPosition({0, 1, 0});
    floor->AddComponent<QuadProvider>()->mesh = ramp;
    floor->AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 5 / std::sqrt(26.0f), 1e-3f);
    // Seen from underneath as well: the triangles have no back face.
    ASSERT_TRUE(Physics::Raycast({0, -10, 0}, Vector3::Up(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    // A convex mesh set in code on a falling body comes to rest on the ramp's flat neighbour.
    Ground(-20);
    GameObject* die = GameObject::Create("Die");
    // At x = 30 the die is clear of the ramp, which ends at x = 5. It falls 4.5 m onto the slab,
    // whose top is at -20, and its half size of 0.5 leaves the centre at -19.5.
    die->transform()->SetPosition({30, -15, 0});
    auto* mc = die->AddComponent<MeshCollider>();
    mc->SetConvex(true);
    mc->SetSharedMesh(Cube(0.5f));
    die->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(die->transform()->position().y, -19.5f, 0.05f);
}

TEST_F(PhysicsTest, TerrainColliderMatchesTheTerrainsHeights)
{
    GameObject* land = GameObject::Create("Land");
    land->transform()->SetPosition({0, -3, 0});
    auto* terrain = land->AddComponent<Terrain>();
    terrain->desc.sizeX = terrain->desc.sizeZ = 400;
    terrain->desc.resolution = 65;
    terrain->desc.hillHeight = 30;
    terrain->desc.featureSize = 200;
    // The zone's height is relative to the object: 4 on a land placed at y = -3 gives a world
    // height of 1.
    terrain->desc.flatZones.push_back({Vector3(50, 4, 20), Vector2(60, 30), 0, 20});
    terrain->Rebuild();
    auto* collider = land->AddComponent<TerrainCollider>();
    RaycastHit hit;
    // On the flat zone the surface is exact.
    ASSERT_TRUE(Physics::Raycast({50, 100, 20}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // Elsewhere the triangles stay close to the sampled heights.
    RandomSource rnd(7);
    for (int i = 0; i < 50; ++i)
    {
        // Staying within 190 keeps every ray over the 400 m terrain and off its very edge.
        // SampleHeight is compared with the hit directly, so it has to include the object's own
        // height as well.
        Vector3 p(rnd.Range(-190.0f, 190.0f), 200, rnd.Range(-190.0f, 190.0f));
        ASSERT_TRUE(Physics::Raycast(p, Vector3::Down(), hit)) << p.x << "," << p.z;
        EXPECT_NEAR(hit.point.y, terrain->SampleHeight(p), 0.3f) << p.x << "," << p.z;
    }
}

TEST_F(PhysicsTest, TerrainColliderWithoutTerrainSaysSoAndDoesNothing)
{
    std::vector<std::string> errors;
    // The sink holds a reference to errors, and it copies each line because a string_view doesn't
    // own its text.
    int sink = sky::Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<TerrainCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    Steps(3);
    // Removed before the assertion below, since a failing ASSERT returns from the test and would
    // leave a sink that refers to a destroyed vector.
    sky::Log::RemoveSink(sink);
    // Exactly one error after a query and three steps: the complaint must not be repeated each
    // time the collider is used.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Bare'"), std::string::npos);
    EXPECT_NE(errors[0].find("Terrain"), std::string::npos);
}

TEST_F(PhysicsTest, WaterIsAnEndlessSolidPlaneAtItsObjectsHeight)
{
    GameObject* sea = GameObject::Create("Sea");
    sea->transform()->SetPosition({0, -2, 0});
    sea->SetLayer(Layers::kWater);
    sea->AddComponent<WaterCollider>();
    RaycastHit hit;
    // A point far off to the side shows that the plane has no edge there.
    ASSERT_TRUE(Physics::Raycast({900, 10, -3000}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), sea);
    EXPECT_NEAR(hit.point.y, -2, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // The crate is 1 high, so resting on the surface at -2 puts its centre at -1.5. This shows
    // that water holds bodies up as well as stopping rays.
    Rigidbody* crate = RB(BodyBox("Crate", {5, 3, 5}, Vector3::One(), 1));
    Steps(150);
    EXPECT_NEAR(crate->position().y, -1.5f, 0.05f);
    // Switched off, it lets things sink.
    sea->GetComponent<WaterCollider>()->SetEnabled(false);
    // A crate at rest may be asleep and would then stay in place without its support, so it is
    // woken by hand.
    crate->WakeUp();
    Steps(50);
    EXPECT_LT(crate->position().y, -3);
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesIt)
{
    StaticBox("Near", {1.2f, 0, 0}, Vector3::One());
    StaticBox("Far", {5, 0, 0}, Vector3::One());
    StaticBox("Zone", {0, 0, 1}, Vector3::One(), true);
    BodyBox("Body", {0, 0, -1.2f}, Vector3::One(), 1, false);
    std::vector<Collider*> found;
    // The nearest faces of Near and Body are 0.7 from the centre, inside the radius of 1, and
    // Far's is 4.5 away. Zone is only 0.5 away but is a trigger, so it counts just in the call
    // that asks for triggers. A radius of 0.2 reaches none of them.
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, found), 2);
    EXPECT_EQ(found[0]->gameObject()->GetName(), "Near");
    EXPECT_EQ(found[1]->gameObject()->GetName(), "Body");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, found, LayerMask::All(), true), 3);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f, found), 0);
}

TEST_F(PhysicsTest, BoundsAndSingleColliderRaysFollowTheObject)
{
    GameObject* box = StaticBox("Box", {3, 0, 0}, {2, 4, 6});
    auto* c = box->GetComponent<BoxCollider>();
    Bounds b = c->bounds();
    EXPECT_NEAR(b.center.x, 3, 1e-3f);
    EXPECT_NEAR(b.size().y, 4, 0.05f);
    EXPECT_NEAR(b.size().z, 6, 0.05f);
    // Doubling the scale along x must turn the width of 2 into 4 at once, with no step in between.
    box->transform()->SetLocalScale({2, 1, 1});
    EXPECT_NEAR(c->bounds().size().x, 4, 0.05f);
    RaycastHit hit;
    // Asks this one collider and not the world. Its top is at y = 2, so the ray from 10 travels 8.
    // The box now covers x = 1 to 5, which the second ray at x = 30 passes by.
    ASSERT_TRUE(c->Raycast(Ray({3, 10, 0}, Vector3::Down()), hit, 20));
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    EXPECT_FALSE(c->Raycast(Ray({30, 10, 0}, Vector3::Down()), hit, 20));
}
} // namespace
} // namespace sky::test
