// Procedural meshes: the shapes the world is made of. No GL needed.

#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "engine/core/Terrain.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Meshes.h"
#include "engine/render/QualitySettings.h"

using namespace sky;
using namespace sky::test;

namespace
{
struct ShapeCase
{
    const char* name;
    std::function<MeshData()> build;
    Vector3 min, max; // expected bounds
    bool closed;      // every normal points away from the inside
    Vector3 inside;   // a point inside (closed shapes)
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// For a torus "inside" is the nearest point of its core circle.
Vector3 TorusCore(const Vector3& p, float radius)
{
    Vector3 flat(p.x, p.y, 0);
    return flat.Normalized() * radius;
}

class ShapeTest : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(ShapeTest, IsWellFormedWithFrontFacesOutwards)
{
    const ShapeCase& c = GetParam();
    MeshData m = c.build();
    ASSERT_FALSE(m.positions.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.colors.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    for (uint32_t i : m.indices)
        ASSERT_LT(i, m.positions.size());

    Vector3 mn, mx;
    m.Bounds(mn, mx);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(mn[k], c.min[k], 1e-3f) << c.name << " axis " << k;
        EXPECT_NEAR(mx[k], c.max[k], 1e-3f) << c.name << " axis " << k;
    }

    int faces = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3)
    {
        uint32_t a = m.indices[t], b = m.indices[t + 1], d = m.indices[t + 2];
        Vector3 face = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
        if (face.Magnitude() < 1e-7f)
            continue; // the poles of a sphere
        ++faces;
        Vector3 centre = (m.positions[a] + m.positions[b] + m.positions[d]) / 3.0f;
        // Clockwise seen from the front: the winding's normal agrees with the vertex normals.
        EXPECT_GT(Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0) << c.name << " triangle " << t / 3;
        if (c.closed)
        {
            Vector3 in = std::string(c.name) == "torus" ? TorusCore(centre, 2.0f) : c.inside;
            EXPECT_GT(Vector3::Dot(face, centre - in), 0) << c.name << " triangle " << t / 3 << " faces inwards";
        }
    }
    EXPECT_GT(faces, 0);
    for (const Vector3& n : m.normals)
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        // clang-format off
        ShapeCase{"box", [] { return Meshes::Box({2, 1, 4}); }, {-1, -0.5f, -2}, {1, 0.5f, 2}, true, {}},
        ShapeCase{"sphere", [] { return Meshes::Sphere(1.5f, 20, 10); }, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f},
                  true, {}},
        ShapeCase{"cylinder", [] { return Meshes::Cylinder(0.5f, 3, 16); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f},
                  true, {}},
        ShapeCase{"capsule", [] { return Meshes::Capsule(1, 6, 16, 6); }, {-1, -3, -1}, {1, 3, 1}, true, {}},
        ShapeCase{"cone", [] { return Meshes::Cone(1, 2, 16); }, {-1, -1, -1}, {1, 1, 1}, true, {0, -0.5f, 0}},
        ShapeCase{"torus", [] { return Meshes::Torus(2, 0.25f, 24, 8); }, {-2.25f, -2.25f, -0.25f},
                  {2.25f, 2.25f, 0.25f}, true, {}},
        ShapeCase{"plane", [] { return Meshes::Plane(10, 6, 4); }, {-5, 0, -3}, {5, 0, 3}, false, {}},
        ShapeCase{"quad", [] { return Meshes::Quad(2, 3); }, {-1, -1.5f, 0}, {1, 1.5f, 0}, false, {}},
        ShapeCase{"water", [] { return Meshes::Water(100, 50, 8); }, {-50, 0, -25}, {50, 0, 25}, false, {}},
        ShapeCase{"faceted sphere", [] { return Meshes::Faceted(Meshes::Sphere(1, 8, 6)); }, {-1, -1, -1},
                  {1, 1, 1}, true, {}}),
    // clang-format on
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(Meshes, FlatFacesPointUpAndTheQuadFacesTheCamera)
{
    for (const Vector3& n : Meshes::Plane(4, 4, 2).normals)
        EXPECT_EQ(n, Vector3(0, 1, 0));
    for (const Vector3& n : Meshes::Quad(1, 1).normals)
        EXPECT_EQ(n, Vector3(0, 0, -1)); // towards a camera looking along +z
}

TEST(Meshes, FacetedMeshesHaveOneNormalPerTriangle)
{
    MeshData smooth = Meshes::Sphere(1, 8, 6);
    MeshData f = Meshes::Faceted(smooth);
    EXPECT_EQ(f.positions.size(), f.indices.size());
    EXPECT_LE(f.TriangleCount(), smooth.TriangleCount());
    for (size_t t = 0; t < f.indices.size(); t += 3)
    {
        EXPECT_EQ(f.normals[t], f.normals[t + 1]);
        EXPECT_EQ(f.normals[t], f.normals[t + 2]);
    }
}

TEST(Meshes, TerrainIsColouredByHeightAndSlope)
{
    HeightFieldDesc d;
    d.sizeX = d.sizeZ = 2000;
    d.resolution = 65;
    d.baseHeight = -20;
    d.hillHeight = 900;
    d.featureSize = 500;
    d.seed = 3;
    auto field = HeightField::Build(d);
    TerrainColoring k;
    k.grassDry = k.grass;
    k.snowHeight = 250;
    MeshData m = Meshes::Terrain(*field, k, 1);
    ASSERT_EQ(m.positions.size(), 65u * 65u);
    auto near = [](Color a, Color b, float tol) {
        return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
    };
    int snow = 0, rock = 0, grass = 0;
    for (size_t i = 0; i < m.positions.size(); ++i)
    {
        float h = m.positions[i].y;
        float slope = std::acos(m.normals[i].y) * Mathf::Rad2Deg;
        Color c = m.colors[i];
        if (h > 0.2f && h < k.sandHeight * 0.3f && slope < 20)
        {
            EXPECT_TRUE(near(c, k.sand, 0.15f)) << "at height " << h << ": " << c.ToHtml();
        }
        if (h > k.snowHeight + 40 && slope < 30)
        {
            ++snow;
            EXPECT_TRUE(near(c, k.snow, 0.15f)) << "at height " << h << ": " << c.ToHtml();
        }
        if (slope > k.rockSlope + 12 && h > 10 && h < k.snowHeight - 40)
        {
            ++rock;
            EXPECT_TRUE(near(c, k.rock, 0.15f)) << "slope " << slope << ": " << c.ToHtml();
        }
        if (slope < 15 && h > 20 && h < k.snowHeight - 40)
        {
            ++grass;
            EXPECT_TRUE(near(c, k.grass, 0.15f)) << "at height " << h << ": " << c.ToHtml();
        }
    }
    EXPECT_GT(snow, 0);
    EXPECT_GT(rock, 0);
    EXPECT_GT(grass, 0);
    // Every other sample for a cheaper mesh, still reaching the far edge.
    MeshData coarse = Meshes::Terrain(*field, k, 2);
    EXPECT_EQ(coarse.positions.size(), 33u * 33u);
    Vector3 mn, mx;
    coarse.Bounds(mn, mx);
    EXPECT_FLOAT_EQ(mx.x, 1000.0f);
}

class MeshFilterTest : public WorldTest
{
protected:
    void TearDown() override
    {
        QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
        WorldTest::TearDown();
    }
};

TEST_F(MeshFilterTest, SameDescriptionSharesOneMeshAndChangesRebuild)
{
    auto make = [](Vector3 size) {
        auto* f = GameObject::Create("B")->AddComponent<MeshFilter>();
        f->shape = MeshShape::box;
        f->size = size;
        f->Rebuild();
        return f;
    };
    MeshFilter* a = make({1, 2, 3});
    MeshFilter* b = make({1, 2, 3});
    MeshFilter* c = make({3, 2, 1});
    EXPECT_EQ(a->GetMeshData(), b->GetMeshData());
    EXPECT_NE(a->GetMeshData(), c->GetMeshData());
    uint32_t v = a->MeshVersion();
    a->size = {5, 5, 5};
    a->Rebuild();
    Vector3 mn, mx;
    a->GetMeshData()->Bounds(mn, mx);
    EXPECT_EQ(mx, Vector3(2.5f, 2.5f, 2.5f));
    EXPECT_NE(a->MeshVersion(), v);

    auto code = std::make_shared<MeshData>(Meshes::Quad(1, 1));
    c->SetMesh(code);
    EXPECT_EQ(c->GetMeshData(), code);
    EXPECT_EQ(a->shape, MeshShape::box);
}

TEST_F(MeshFilterTest, TerrainShapeFollowsTheTerrainComponentAndTheQualityLevel)
{
    GameObject* go = GameObject::Create("Land");
    auto* f = go->AddComponent<MeshFilter>();
    f->shape = MeshShape::terrain;
    f->Rebuild();
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error)
            errors.emplace_back(m);
    });
    EXPECT_EQ(f->GetMeshData()->positions.size(), 0u);
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Land"), std::string::npos);
    EXPECT_NE(errors[0].find("Terrain"), std::string::npos);

    auto* t = go->AddComponent<Terrain>();
    t->desc.resolution = 65;
    t->Rebuild();
    f->Rebuild();
    EXPECT_EQ(f->GetMeshData()->positions.size(), 65u * 65u);
    t->desc.resolution = 33;
    t->Rebuild();
    EXPECT_EQ(f->GetMeshData()->positions.size(), 33u * 33u) << "a new height field is followed";
    QualitySettings::SetQualityLevel(0);
    ASSERT_EQ(QualitySettings::Current().terrainStep, 2);
    EXPECT_EQ(f->GetMeshData()->positions.size(), 17u * 17u);
}

// A scene loaded again (the gameplay scene after every mission) does not build its island again:
// a terrain with the description of one built before shares its field; any change builds anew.
TEST_F(MeshFilterTest, TerrainsWithTheSameDescriptionShareTheirField)
{
    auto terrain = [](int resolution, float yaw) {
        auto* t = GameObject::Create("Land")->AddComponent<Terrain>();
        t->desc.resolution = resolution;
        t->desc.flatZones.push_back(FlatZone{{10, 5, 0}, {40, 200}, yaw, 30});
        return t;
    };
    Terrain* first = terrain(33, 20);
    auto field = first->GetHeightField();
    World::DestroyImmediate(first->gameObject());
    EXPECT_EQ(terrain(33, 20)->GetHeightField(), field) << "the field outlives the scene that built it";
    auto turned = terrain(33, 25)->GetHeightField();
    EXPECT_NE(turned, field) << "a zone turned otherwise is another field";
    EXPECT_NE(turned->HeightAt(10, 90), field->HeightAt(10, 90));
    EXPECT_NE(terrain(17, 20)->GetHeightField(), field);
}

TEST_F(MeshFilterTest, CustomMeshesReportBadTriangles)
{
    auto* f = GameObject::Create("Kite")->AddComponent<MeshFilter>();
    f->shape = MeshShape::custom;
    f->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    f->triangles = {0, 1, 2, 0, 1, 7};
    f->Rebuild();
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error)
            errors.emplace_back(m);
    });
    auto m = f->GetMeshData();
    Log::RemoveSink(sink);
    EXPECT_EQ(m->TriangleCount(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("triangle 1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Kite"), std::string::npos) << errors[0];
}
} // namespace
