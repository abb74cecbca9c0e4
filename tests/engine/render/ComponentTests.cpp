// The renderer's components as content files describe them, and their behaviour over
// frames (particles, trails, settings). No GL needed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestWorld.h"
#include "engine/content/Content.h"
#include "engine/core/Terrain.h"
#include "engine/render/Render.h"

using namespace sky;
using namespace sky::test;
namespace fs = std::filesystem;

namespace
{
// Gives each test a private content folder and loads scenes from it by the normal scene path. The
// content root, scene builder and render settings are static, so TearDown has to put them back for
// whatever test runs next.
class RenderContentTest : public WorldTest
{
protected:
    fs::path dir;
    void SetUp() override
    {
        WorldTest::SetUp();
        // The component types must be known before a scene names them.
        ComponentTypes::RegisterCoreTypes();
        RegisterRenderTypes();
        RenderSettings::Reset();
        // The process id keeps test processes running side by side out of each other's folders.
        // The removal below clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("skyward-render-content-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        Content::SetRoot(dir.string());
        // Install comes after SetRoot, so it works with the scratch folder.
        ASSERT_TRUE(Content::Install().IsOk());
    }
    void TearDown() override
    {
        SceneManager::SetBuilder(nullptr);
        // The root goes back to the real content before the scratch folder is deleted, so it never
        // names a missing folder.
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        RenderSettings::Reset();
        WorldTest::TearDown();
        fs::remove_all(dir);
    }
    // Wraps the given objects in a scene, writes it as s.json and loads it. Returns the error
    // text, empty on success. Each call overwrites the previous scene file.
    std::string Load(const std::string& objects)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader reads it.
        std::ofstream(dir / "scenes" / "s.json") << "{\"objects\": [" << objects << "]}";
        return SceneManager::LoadSceneNow("s").Error();
    }
};

// Loads one scene that gives every render component values of its own, then reads them back. A
// value equal to a default would prove nothing, so keep new fields away from their defaults.
TEST_F(RenderContentTest, EveryComponentLoadsFromItsFields)
{
    // Comparing with an empty string prints the loader's message on failure. It has to be an
    // ASSERT, because the code below uses found objects without checking for null.
    ASSERT_EQ(Load(R"(
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "Light", "lightType": "directional", "color": "#fff0e0", "intensity": 1.2}]},
        {"name": "Lamp", "components": [{"type": "Light", "lightType": "point", "range": 25, "halo": true, "haloSize": 3}]},
        {"name": "Settings", "components": [{"type": "RenderSettings", "ambientLight": "#203040", "fog": true,
            "fogMode": "exponential", "fogDensity": 0.002, "fogFromSky": false, "fogColor": "#808080",
            "skybox": {"shader": "sky", "skyTop": "#000020", "stars": 1}, "sun": "Sun"}]},
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.5, "farClipPlane": 4000,
                         "depth": 2, "clearFlags": "color", "backgroundColor": "#102030",
                         "rect": [0, 0, 0.5, 1], "cullingLayers": ["Default", "Water"]}]},
        {"name": "Box", "components": [
            {"type": "MeshFilter", "shape": "box", "size": [2, 1, 4]},
            {"type": "MeshRenderer", "static": true,
             "material": {"shader": "unlit", "color": "#ff0000", "texture": "checker", "textureScale": [4, 2],
                          "transparent": true, "additive": true, "doubleSided": true, "emission": "#110000"},
             "materials": [{"color": "#00ff00"}]}]},
        {"name": "Ring", "components": [{"type": "MeshFilter", "shape": "torus", "radius": 8, "tubeRadius": 0.5,
                                         "segments": 40, "rings": 10}, {"type": "MeshRenderer"}]},
        {"name": "Island", "components": [
            {"type": "Terrain", "desc": {"sizeX": 500, "sizeZ": 500, "resolution": 17}},
            {"type": "MeshFilter", "shape": "terrain", "terrainColors": {"sandHeight": 5, "snow": "#ffffff"}},
            {"type": "MeshRenderer"}]},
        {"name": "Sea", "components": [{"type": "MeshFilter", "shape": "water", "size": [1000, 0, 1000], "segments": 8},
                                        {"type": "MeshRenderer", "material": {"shader": "water", "waveHeight": 0.5}}]},
        {"name": "Smoke", "components": [{"type": "ParticleSystem", "startLifetime": 2, "startSpeed": 6,
            "startSize": 1.5, "startColor": "#ffffffc0", "emissionRate": 40, "maxParticles": 300, "shape": "sphere",
            "radius": 2, "simulationSpace": "world", "blend": "additive", "looping": false, "duration": 3,
            "playOnAwake": false, "gravityModifier": 0.5, "burstCount": 5}]},
        {"name": "Tip", "components": [{"type": "TrailRenderer", "time": 1.5, "startWidth": 0.4, "endWidth": 0,
            "startColor": "#ffffffc0", "endColor": "#ffffff00", "emitting": false, "minVertexDistance": 0.1}]}
    )"),
              "");

    auto* sun = GameObject::Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(sun->type, LightType::directional);
    EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
    auto* lamp = GameObject::Find("Lamp")->GetComponent<Light>();
    EXPECT_EQ(lamp->type, LightType::point);
    EXPECT_FLOAT_EQ(lamp->range, 25);
    EXPECT_TRUE(lamp->halo);

    const RenderSettingsValues& rs = RenderSettings::Current();
    // Colours pack as red, green, blue, alpha from the high byte down. A colour written without
    // alpha is opaque, so #203040 reads back as 0x203040FF.
    EXPECT_EQ(rs.ambientLight.ToRGBA32(), 0x203040FFu);
    EXPECT_EQ(rs.fogMode, FogMode::exponential);
    EXPECT_FLOAT_EQ(rs.fogDensity, 0.002f);
    // fogFromSky is off in the scene, so the fog takes its own colour and not one from the sky.
    EXPECT_EQ(RenderSettings::EffectiveFogColor().ToRGBA32(), 0x808080FFu);
    EXPECT_EQ(rs.skybox.shader, ShaderKind::sky);
    EXPECT_FLOAT_EQ(rs.skybox.stars, 1);
    // The scene gives the sun as an object name, and it must resolve to that object's Light.
    EXPECT_EQ(RenderSettings::sun(), sun);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->GetName(), "Main Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 4000);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::color);
    EXPECT_EQ(cam->rect, Vector4(0, 0, 0.5f, 1));
    EXPECT_TRUE(cam->cullingMask().Contains(Layers::kWater));
    // Only the named layers are in the mask, so UI, which the scene leaves out, must be missing.
    EXPECT_FALSE(cam->cullingMask().Contains(Layers::kUI));

    GameObject* box = GameObject::Find("Box");
    auto* br = box->GetComponent<MeshRenderer>();
    EXPECT_TRUE(br->isStatic());
    const Material& m = br->sharedMaterial();
    EXPECT_EQ(m.shader, ShaderKind::unlit);
    EXPECT_EQ(m.color.ToRGBA32(), 0xFF0000FFu);
    EXPECT_EQ(m.texture, "checker");
    EXPECT_EQ(m.textureScale, Vector2(4, 2));
    EXPECT_TRUE(m.transparent && m.additive && m.doubleSided);
    // The "materials" list is kept apart from the single "material", so it holds one entry, the
    // green one.
    ASSERT_EQ(br->sharedMaterials().size(), 1u);
    EXPECT_EQ(br->sharedMaterials()[0].color.ToRGBA32(), 0x00FF00FFu);
    Vector3 mn, mx;
    box->GetComponent<MeshFilter>()->GetMeshData()->Bounds(mn, mx);
    // The box is centred on its origin, so a size of 2, 1, 4 reaches half of that on each axis.
    EXPECT_EQ(mx, Vector3(1, 0.5f, 2));

    GameObject::Find("Ring")->GetComponent<MeshFilter>()->GetMeshData()->Bounds(mn, mx);
    // The outer edge of the ring is its radius plus the tube's radius, 8 + 0.5.
    EXPECT_NEAR(mx.x, 8.5f, 1e-3f);
    auto* land = GameObject::Find("Island")->GetComponent<MeshFilter>();
    EXPECT_FLOAT_EQ(land->terrainColors.sandHeight, 5);
    // The resolution counts vertices along a side, not cells, so 17 gives 289 positions.
    EXPECT_EQ(land->GetMeshData()->positions.size(), 17u * 17u);
    EXPECT_EQ(GameObject::Find("Sea")->GetComponent<MeshRenderer>()->sharedMaterial().shader, ShaderKind::water);

    auto* ps = GameObject::Find("Smoke")->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->startSpeed, 6);
    EXPECT_EQ(ps->startColor.ToRGBA32(), 0xFFFFFFC0u);
    EXPECT_EQ(ps->shape, ParticleShape::sphere);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::world);
    EXPECT_EQ(ps->blend, ParticleBlend::additive);
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->burstCount, 5);
    // A system with playOnAwake set starts on its first frame, so a few frames must pass before
    // its silence means anything.
    Frames(3);
    EXPECT_FALSE(ps->isPlaying()) << "playOnAwake off";

    auto* trail = GameObject::Find("Tip")->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->time, 1.5f);
    EXPECT_FALSE(trail->emitting);
    EXPECT_EQ(trail->endColor.ToRGBA32(), 0xFFFFFF00u);
}

// Each scene has one bad value, and the error must quote it so that an author can find it. For a
// value of the wrong type the field name is expected, "startSize" rather than "big".
TEST_F(RenderContentTest, BadValuesAreNamedInTheError)
{
    struct Case
    {
        const char* objects;
        const char* expected;
    } cases[] = {
        {R"({"name": "A", "components": [{"type": "MeshFilter", "shape": "blob"}]})", "blob"},
        {R"({"name": "A", "components": [{"type": "Camera", "clearFlags": "skybox"}]})", "skybox"},
        {R"({"name": "A", "components": [{"type": "MeshRenderer", "material": {"shader": "toon"}}]})", "toon"},
        {R"({"name": "A", "components": [{"type": "ParticleSystem", "startSize": "big"}]})", "startSize"},
        {R"({"name": "A", "components": [{"type": "Light", "lightType": "spot"}]})", "spot"},
    };
    for (const Case& c : cases)
    {
        std::string err = Load(c.objects);
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.objects << " gave: " << err;
        // A failed load must leave no half-built object behind.
        EXPECT_EQ(GameObject::Find("A"), nullptr);
    }
}

// Instantiate must carry over state that was set from code and that no content file describes.
TEST_F(RenderContentTest, CopiesCarryMaterialsAndCodeMeshes)
{
    GameObject* a = GameObject::Create("A");
    auto* f = a->AddComponent<MeshFilter>();
    auto mesh = std::make_shared<MeshData>(Meshes::Quad(2, 2));
    f->SetMesh(mesh);
    Material m = Material::Unlit(Color::Red());
    m.SetTexture(Texture::Create(2, 2, Color::Blue()));
    a->AddComponent<MeshRenderer>(m);
    GameObject* b = Instantiate(a);
    ASSERT_NE(b, nullptr);
    // This compares pointers, so the copy has to share the very same mesh and not rebuild one from
    // its shape.
    EXPECT_EQ(b->GetComponent<MeshFilter>()->GetMeshData(), mesh);
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial(), m);
}

// Tests emission in fixed steps of 0.02 s, so counts can be worked out by hand. The collision
// query and quality level are static and shared by all systems.
class ParticleTest : public WorldTest
{
protected:
    // Without randomness every particle lives exactly 1 s, so at 50 per second the count settles
    // near 50. One step of 0.02 s emits one particle.
    ParticleSystem* Make()
    {
        GameObject* go = GameObject::Create("Emitter");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->randomness = 0;
        ps->startLifetime = 1;
        ps->emissionRate = 50;
        ps->startSpeed = 10;
        ps->shape = ParticleShape::point;
        return ps;
    }
    void TearDown() override
    {
        // The query may hold references to a test's locals, so it must be gone before another test
        // runs a frame.
        ParticleSystem::SetCollisionQuery(nullptr);
        // Back to the highest level, so a reduced particle budget doesn't leak into later tests.
        QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
        WorldTest::TearDown();
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLife)
{
    ParticleSystem* ps = Make();
    Frames(1, 0.02f); // plays on its first frame
    EXPECT_TRUE(ps->isPlaying());
    Frames(25, 0.02f); // half a second
    // 25 steps of 0.02 s make half a second, and half of 50 is 25. The tolerance of 2 covers
    // rounding at the frame edges.
    EXPECT_NEAR(ps->particleCount(), 25, 2);
    Frames(100, 0.02f);
    // Two more seconds is twice the lifetime, so births and deaths now balance.
    EXPECT_NEAR(ps->particleCount(), 50, 2) << "lifetime 1 s at 50 per second";
    for (const auto& p : ps->particles())
        EXPECT_LT(p.age, p.lifetime);
}

// Stop ends playing at once but leaves live particles to age out, which is what IsAlive reports.
TEST_F(ParticleTest, StopEndsEmissionAndTheSystemStopsOnceEmpty)
{
    ParticleSystem* ps = Make();
    // These 1.2 s outlast one lifetime, so particles are already dying steadily and the count
    // drops soon after Stop.
    Frames(60, 0.02f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    int live = ps->particleCount();
    Frames(10, 0.02f);
    EXPECT_LT(ps->particleCount(), live);
    EXPECT_TRUE(ps->IsAlive());
    // Together with the 10 frames above this is 1.4 s, longer than the youngest particle can live.
    Frames(60, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Frames(5, 0.02f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    // Clear drops the particles only; emission carries on.
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, OneShotSystemsBurstAndFinish)
{
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 0.5f;
    // With no steady rate, the burst is the only source and the count is exactly 12.
    ps->emissionRate = 0;
    ps->burstCount = 12;
    Frames(1, 0.02f);
    EXPECT_EQ(ps->particleCount(), 12);
    Frames(30, 0.02f);
    // 31 frames are 0.62 s, past the duration of 0.5 s.
    EXPECT_FALSE(ps->isEmitting());
    Frames(60, 0.02f);
    // By now 1.82 s have passed, more than the duration and one lifetime together, so the system
    // is empty and has stopped.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitter)
{
    ParticleSystem* local = Make();
    ParticleSystem* world = Make();
    world->simulationSpace = SimulationSpace::world;
    for (ParticleSystem* ps : {local, world})
    {
        // Still, long-lived particles keep the place where they were born, so position alone shows
        // which space they are held in.
        ps->startSpeed = 0;
        ps->startLifetime = 10;
    }
    Frames(10, 0.02f);
    for (ParticleSystem* ps : {local, world})
        ps->transform()->SetPosition({100, 0, 0});
    Frames(1, 0.02f);
    // Local particles sit at the emitter's origin in its own space: they moved with it.
    EXPECT_NEAR(local->particles()[0].position.x, 0, 1e-3f);
    EXPECT_NEAR(world->particles()[0].position.x, 0, 1e-3f);
    // None has died, so the last entry is the newest, born after the move to x 100, while the
    // first was born at x 0.
    EXPECT_NEAR(world->particles().back().position.x, 100, 1e-3f);
}

TEST_F(ParticleTest, GravityPullsAndQualityScalesTheBudget)
{
    ParticleSystem* ps = Make();
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->simulationSpace = SimulationSpace::world;
    Frames(1, 0.02f);
    Frames(25, 0.02f);
    // With gravity near 9.81, half a second of falling gives about -4.9, so -4 leaves some room.
    // The oldest particle is still within its 1 s of life.
    EXPECT_LT(ps->particles()[0].velocity.y, -4.0f);

    ps->maxParticles = 20;
    // 1000 per second is 20 in one step, so the limit and not the rate decides the count.
    ps->emissionRate = 1000;
    ps->Clear();
    Frames(5, 0.02f);
    EXPECT_EQ(ps->particleCount(), 20);
    QualitySettings::SetQualityLevel(0);
    // Emptied first, so the count is built up under the new level and isn't left over from the old
    // budget.
    ps->Clear();
    Frames(5, 0.02f);
    EXPECT_EQ(ps->particleCount(), static_cast<int>(std::lround(20 * QualitySettings::Current().particleScale)));
}

// Notes the name of each object whose particles hit this one. Repeated hits are kept as repeated
// entries.
class Flame : public Component
{
public:
    SKY_COMPONENT(Flame)
    std::vector<std::string> hitBy;
    void OnParticleCollision(GameObject* other) override { hitBy.push_back(other->GetName()); }
};

TEST_F(ParticleTest, CollidingParticlesTellTheObjectTheyHit)
{
    GameObject* fire = GameObject::Create("Fire");
    auto* flame = fire->AddComponent<Flame>();
    // The ground below y = 0 belongs to the fire.
    ParticleSystem::SetCollisionQuery([&](const Vector3& from, const Vector3& to, LayerMask) {
        ParticleSystem::Hit h;
        // A step that crosses the ground from above counts as a hit. Any other step returns the
        // Hit untouched, with no object set, which means a miss.
        if (from.y >= 0 && to.y < 0)
        {
            h.object = fire;
            // The end of the step supplies x and z, which is exact for particles falling straight
            // down.
            h.point = Vector3(to.x, 0, to.z);
            h.normal = Vector3::Up();
        }
        return h;
    });
    ParticleSystem* ps = Make();
    ps->collision = true;
    ps->transform()->SetPosition({0, 1, 0});
    ps->transform()->SetEulerAngles({90, 0, 0}); // forward points down
    ps->simulationSpace = SimulationSpace::world;
    // From 1 m up at speed 10 the ground is reached after 0.1 s, or five frames, so 20 frames give
    // plenty of hits.
    Frames(20, 0.02f);
    EXPECT_FALSE(flame->hitBy.empty());
    for (const std::string& n : flame->hitBy)
        EXPECT_EQ(n, "Emitter");
    for (const auto& p : ps->particles())
        EXPECT_GE(p.position.y, 0.0f) << "particles that hit are gone";
}

TEST_F(ParticleTest, SameSeedSameParticles)
{
    auto run = [this] {
        // Both runs must start from an empty world, or the first emitter would still be there in
        // the second.
        World::Clear();
        ParticleSystem* ps = Make();
        // Some randomness is needed, otherwise the seed would have nothing to decide.
        ps->randomness = 0.5f;
        ps->shape = ParticleShape::cone;
        ps->seed = 42;
        Frames(30, 0.02f);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles())
            out.push_back(p.position);
        return out;
    };
    std::vector<Vector3> a = run(), b = run();
    // Two empty lists would also be equal, so there must be particles to compare.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(WorldTest, TrailsRecordPointsAndForgetOldOnes)
{
    GameObject* go = GameObject::Create("Tip");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1;
    for (int i = 0; i < 10; ++i)
    {
        go->transform()->Translate({0.25f, 0, 0});
        Frames(1, 0.02f);
    }
    // The tip moves 2.5 in steps of 0.25. A point at 0.25 on the first frame is followed by ones
    // at 1.25 and 2.25, which makes three.
    EXPECT_EQ(trail->positionCount(), 3) << "a point per metre moved";
    Frames(40, 0.02f); // standing still for 0.8 s
    // Standing still adds no points, and 0.8 s is longer than the 0.5 s they last. One may remain
    // at the tip itself.
    EXPECT_LE(trail->positionCount(), 1);
    trail->emitting = false;
    trail->Clear();
    // A move of 10 is far beyond the minimum distance, so only the emitting flag can keep the
    // count at 0.
    go->transform()->Translate({10, 0, 0});
    Frames(1, 0.02f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(WorldTest, RenderSettingsComponentAppliesWhenActive)
{
    RenderSettings::Reset();
    GameObject* go = GameObject::Create("Settings");
    // Made inactive first, so the values can be filled in before they apply; activation then
    // copies them to the shared settings. A later change from code still takes effect.
    go->SetActive(false);
    auto* rs = go->AddComponent<RenderSettings>();
    rs->values.ambientLight = Color::Red();
    EXPECT_NE(RenderSettings::ambientLight(), Color::Red());
    go->SetActive(true);
    EXPECT_EQ(RenderSettings::ambientLight(), Color::Red());
    RenderSettings::SetAmbientLight(Color::Blue());
    EXPECT_EQ(RenderSettings::ambientLight(), Color::Blue());
    // The settings are static and outlive the world, so this test resets them itself.
    RenderSettings::Reset();
}

TEST(QualitySettingsTest, LevelsAreNamedClampedAndVersioned)
{
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    uint32_t v = QualitySettings::Version();
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // The version number lets users of the settings notice a change without comparing fields.
    EXPECT_NE(QualitySettings::Version(), v);
    QualitySettings::SetQualityLevel(7);
    // Out-of-range levels are clamped to the three that exist, so 7 becomes 2 and -3 becomes 0.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualityLevel odd;
    odd.name = "Odd";
    odd.antiAliasing = 3;
    odd.terrainStep = 0;
    QualitySettings::SetLevels({odd});
    // Unusable values are corrected when levels are set: 3 samples drop to 2, and a terrain step
    // of 0 becomes 1.
    EXPECT_EQ(QualitySettings::Current().antiAliasing, 2);
    EXPECT_EQ(QualitySettings::Current().terrainStep, 1);
    // An empty list brings back the built-in levels. Choosing the top one leaves the state later
    // tests expect.
    QualitySettings::SetLevels({});
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::Current().name, "High");
}

TEST(TexturesTest, GeneratedAndMissingTextures)
{
    auto checker = Textures::Get("checker");
    ASSERT_NE(checker, nullptr);
    // Equal pointers show that the second call returned the cached texture.
    EXPECT_EQ(Textures::Get("checker"), checker) << "loaded once";
    // Eight pixels along is a different square of the checker pattern.
    EXPECT_NE(checker->GetPixel(0, 0), checker->GetPixel(8, 0));
    auto dot = Textures::Get("particle");
    // The particle dot is nearly opaque in the middle and fades to almost nothing at the corner.
    EXPECT_GT(dot->GetPixel(32, 32).a, 0.9f);
    EXPECT_LT(dot->GetPixel(0, 0).a, 0.05f);
    // The failures below are expected, so their log lines are kept off stderr until the end of the
    // test.
    Log::SetStderr(false);
    Result<std::shared_ptr<Texture>> missing = Textures::Load("no-such-texture");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Error().find("no-such-texture"), std::string::npos);
    // Load gives a Result with the reason, while Get reports the same failure as a null pointer.
    EXPECT_EQ(Textures::Get("no-such-texture"), nullptr) << "and the same, remembered, through Get";
    Result<std::shared_ptr<Texture>> outside = Textures::Load("../../etc/passwd");
    EXPECT_FALSE(outside) << "names stay inside the content folder";
    EXPECT_NE(outside.Error().find("plain names"), std::string::npos) << outside.Error();
    Log::SetStderr(true);
}
} // namespace
