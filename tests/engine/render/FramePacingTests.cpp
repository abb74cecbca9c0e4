// Frames that would look like the last one are left out, and what makes a frame change.
// Also the quality each kind of GPU is given, headless drawing that holds its memory, large
// static meshes culled in parts, the program variants, the sea to the horizon and trails
// that fade towards the camera.

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Scene.h"
#include "tests/engine/render/DemoScene.h"

using namespace sky;
using namespace sky::test;

namespace
{
class FrameSkipTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        r = Platform::Renderer();
        r->SetSkipUnchangedFrames(true);
        RenderSettings::SetFog(false);
        cam = MakeCamera({0, 0, -5}, {0, 0, 0});
        box = MakeShape(MeshShape::box, {0, 0, 0}, Material::Unlit(Color::White()));
        Tick(); // the first frame is always drawn
    }
    void TearDown() override
    {
        if (r)
            r->SetSkipUnchangedFrames(false);
        QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
        RenderTest::TearDown();
    }
    // Runs one frame; true when it was drawn.
    bool Tick()
    {
        uint64_t before = r->FramesDrawn();
        World::Tick(1.0f / 60.0f);
        return r->FramesDrawn() > before;
    }
    RenderSystem* r = nullptr;
    Camera* cam = nullptr;
    GameObject* box = nullptr;
};
} // namespace

TEST_F(FrameSkipTest, AStillSceneIsDrawnOnceAndKeepsItsPicture)
{
    uint64_t skipped = r->FramesSkipped();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Tick()) << "frame " << i;
    EXPECT_EQ(r->FramesSkipped(), skipped + 5);
    // The last frame drawn is still the frame the renderer hands out.
    auto frame = Graphics::ReadFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_COLOR_NEAR(frame->GetPixel(kWidth / 2, kHeight / 2), Color::White(), 0.02f);
}

TEST_F(FrameSkipTest, EachKindOfChangeDrawsTheNextFrame)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    DrawList2D panel;
    panel.AddQuad({10, 10, 50, 20}, Color::Red());
    auto tex = Texture::Create(2, 2, Color::Green());
    Case cases[] = {
        {"a moved object",
         [&] {
             box->transform()->Translate({0.1f, 0, 0});
         }},
        {"a turned camera",
         [&] {
             cam->transform()->SetEulerAngles({0, 3, 0});
         }},
        {"a camera's background", [&] { cam->backgroundColor = Color::Blue(); }},
        {"a changed material", [&] { box->GetComponent<MeshRenderer>()->material().color = Color::Red(); }},
        {"a hidden object", [&] { box->GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"a shown object", [&] { box->GetComponent<MeshRenderer>()->SetEnabled(true); }},
        {"the fog", [&] { RenderSettings::SetFog(true); }},
        {"an explicit request", [&] { Graphics::RequestRedraw(); }},
        {"the quality level", [&] { QualitySettings::SetQualityLevel(0); }},
    };
    for (Case& c : cases)
    {
        c.change();
        EXPECT_TRUE(Tick()) << c.what;
        EXPECT_FALSE(Tick()) << "the frame after " << c.what;
    }
    // The interface: a list that appears, stays the same, changes, changes its texture.
    auto submit = [&] {
        Graphics::SubmitOverlay(panel);
        return Tick();
    };
    EXPECT_TRUE(submit()) << "a panel that appears";
    EXPECT_FALSE(submit()) << "the same panel again";
    panel.vertices[0].color = Color::Yellow();
    EXPECT_TRUE(submit()) << "a panel that changes colour";
    panel.commands[0].texture = tex;
    EXPECT_TRUE(submit()) << "a panel with a texture";
    EXPECT_FALSE(submit()) << "the same textured panel";
    tex->SetPixel(0, 0, Color::Blue());
    EXPECT_TRUE(submit()) << "new pixels in the panel's texture";
    EXPECT_TRUE(Tick()) << "the panel gone";
}

TEST_F(FrameSkipTest, SettingTheSamePlacementAgainIsNoChange)
{
    Vector3 p = box->transform()->position();
    box->transform()->SetPosition(p);
    cam->transform()->SetEulerAngles({0, 0, 0});
    EXPECT_FALSE(Tick());
}

TEST_F(FrameSkipTest, WaterAndLiveParticlesKeepDrawing)
{
    GameObject* sea = GameObject::Create("Sea");
    auto* f = sea->AddComponent<MeshFilter>();
    f->shape = MeshShape::water;
    f->size = {40, 0, 40};
    f->Rebuild();
    Material water;
    water.shader = ShaderKind::water;
    auto* sr = sea->AddComponent<MeshRenderer>(water);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Tick()) << "water, frame " << i;
    sr->SetEnabled(false);
    Tick();
    EXPECT_FALSE(Tick());

    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->startLifetime = 10;
    ps->startSpeed = 1;
    ps->Emit(5);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Tick()) << "moving particles, frame " << i;
    ps->Clear();
    Tick();
    EXPECT_FALSE(Tick());
}

// A menu camera that leaves the sea's layer out shows a still screen, although the sea is in
// the scene; the sea keeps the frames drawing again once a camera draws its layer.
TEST_F(FrameSkipTest, WaterOnALayerNoCameraDrawsDoesNotKeepDrawing)
{
    cam->cullingLayers = {"Default"};
    GameObject* sea = GameObject::Create("Sea");
    sea->SetLayer(Layers::NameToLayer("Water"));
    auto* f = sea->AddComponent<MeshFilter>();
    f->shape = MeshShape::water;
    f->size = {40, 0, 40};
    f->Rebuild();
    Material water;
    water.shader = ShaderKind::water;
    sea->AddComponent<MeshRenderer>(water);
    Tick(); // a renderer more
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Tick()) << "frame " << i;
    cam->cullingLayers.push_back("Water");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Tick()) << "water drawn, frame " << i;
}

TEST_F(FrameSkipTest, HeadlessDrawsEveryFrameUnlessAsked)
{
    r->SetSkipUnchangedFrames(false);
    EXPECT_FALSE(r->SkipsUnchangedFrames()); // the headless surface does not present
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(Tick());
}

TEST(QualityRecommendation, EachKindOfRendererGetsItsLevel)
{
    struct Case
    {
        const char* renderer;
        int level;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {"softpipe", 0},
        {"Google SwiftShader", 0},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 0},
        {"Mali-400 MP", 0},
        {"Adreno (TM) 306", 0},
        {"PowerVR SGX 544MP", 0},
        {"Mali-G52 MC2", 1},
        {"Adreno (TM) 506", 1},
        {"Mesa Intel(R) HD Graphics 520 (SKL GT2)", 1},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 2},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 2},
        {"Mali-G78 MP14", 2},
        {"Adreno (TM) 740", 2},
        {"Apple M1", 2},
        {"", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QualitySettings::Recommend(c.renderer, 3), c.level) << c.renderer;
    // With fewer levels defined, the middle one is the highest there is.
    EXPECT_EQ(QualitySettings::Recommend("Mali-G52 MC2", 1), 0);
    EXPECT_EQ(QualitySettings::Recommend("llvmpipe", 1), 0);
}

namespace
{
long ResidentKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
} // namespace

// Headless frames without anti-aliasing are handed to the GPU and waited for: a software
// rasteriser once queued every frame's commands (about 1.5 MB a frame at 1280x720).
TEST_F(RenderTest, TwoThousandFramesWithoutAntiAliasingKeepMemoryFlat)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory back; resident size says nothing here";
#endif
    QualitySettings::SetQualityLevel(0);
    ASSERT_EQ(QualitySettings::Current().antiAliasing, 0);
    DemoScene scene = BuildDemoScene();
    for (int i = 0; i < 100; ++i)
        World::Tick(1.0f / 60.0f);
    long start = ResidentKb();
    for (int i = 0; i < 1900; ++i)
    {
        scene.aircraft->transform()->Translate({0, 0, 0.2f});
        World::Tick(1.0f / 60.0f);
    }
    long end = ResidentKb();
    ASSERT_GT(start, 0);
    // Queued frames grew by over a megabyte each; a flat run moves by a few at most.
    EXPECT_LT(end - start, 24 * 1024) << "resident " << start / 1024 << " MB after 100 frames, " << end / 1024
                                      << " MB after 2,000";
    QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
}

// A static mesh larger than a few hundred metres (the terrain) is cut into parts that are
// culled one by one: looking at one corner submits a fraction of it, and it looks the same.
TEST_F(RenderTest, ALargeStaticMeshIsCutIntoPartsThatCullOnTheirOwn)
{
    RenderSettings::SetFog(false);
    GameObject* ground = GameObject::Create("Ground");
    auto* f = ground->AddComponent<MeshFilter>();
    f->shape = MeshShape::plane;
    f->size = {4000, 0, 4000};
    f->segments = 80;
    f->Rebuild();
    auto* r = ground->AddComponent<MeshRenderer>(Material::Unlit(Color::Green()));
    const int all = 80 * 80 * 2;
    // From far above, the whole of it.
    Camera* cam = MakeCamera({0, 4000, 0}, {90, 0, 0});
    cam->farClipPlane = 10000;
    auto whole = Frame();
    EXPECT_GE(Graphics::LastFrameStats().triangles, all);
    r->SetStatic(true);
    Frame();
    EXPECT_GE(Graphics::LastFrameStats().triangles, all) << "every part seen from above";
    EXPECT_GT(Graphics::LastFrameStats().drawCalls, 4) << "cut into parts";
    // Low over one corner, looking out of the plane: most parts are behind or beside the view.
    cam->transform()->SetPosition({-1900, 30, -1900});
    cam->transform()->SetEulerAngles({10, 225, 0});
    cam->farClipPlane = 600;
    auto corner = Frame();
    EXPECT_LT(Graphics::LastFrameStats().triangles, all / 4);
    EXPECT_COLOR_NEAR(corner->GetPixel(kWidth / 2, kHeight - 5), Color::Green(), 0.02f);
    // Drawn as one piece again, the corner looks the same.
    r->SetStatic(false);
    auto unbatched = Frame();
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += corner->GetPixel(x, y) == unbatched->GetPixel(x, y) ? 0 : 1;
    EXPECT_LT(differing, kWidth * kHeight / 200);
}

TEST(DrawList2DTest, ShapesTooFaintToSeeAddNothing)
{
    struct Case
    {
        float alpha;
        bool drawn;
    } cases[] = {{0.0f, false}, {0.01f, false}, {3.0f / 255.0f, false}, {0.02f, true}, {0.5f, true}, {1.0f, true}};
    for (const Case& c : cases)
    {
        DrawList2D list;
        list.AddQuad({0, 0, 1280, 720}, Color(0, 0, 0, c.alpha));
        std::vector<Vertex2D> fan(4, Vertex2D{{0, 0}, {0, 0}, Color(1, 1, 1, c.alpha)});
        fan[1].position = {10, 0};
        fan[2].position = {10, 10};
        fan[3].position = {0, 10};
        list.AddFan(fan);
        EXPECT_EQ(list.Empty(), !c.drawn) << c.alpha;
        EXPECT_EQ(list.indices.size(), c.drawn ? 12u : 0u) << c.alpha;
    }
}

// Every program the surfaces and effects can ask for builds, at every quality level: lit and
// unlit, textured or not, fogged or not, additive, water, particles and trails.
TEST_F(RenderTest, EveryProgramVariantBuildsAtEveryLevel)
{
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error)
            errors.emplace_back(m);
    });
    RenderSettings::SetFog(true);
    Camera* cam = MakeCamera({0, 3, -8}, {10, 0, 0}, CameraClearFlags::sky);
    (void)cam;
    auto tex = Texture::Create(4, 4, Color::Yellow());
    std::vector<Material> kinds;
    for (ShaderKind k : {ShaderKind::lit, ShaderKind::unlit})
        for (bool textured : {false, true})
            for (bool fog : {false, true})
                for (int blend = 0; blend < 3; ++blend)
                {
                    Material m = k == ShaderKind::lit ? Material::Lit(Color::White()) : Material::Unlit(Color::White());
                    if (textured)
                        m.mainTexture = tex;
                    m.fog = fog;
                    m.transparent = blend > 0;
                    m.additive = blend == 2;
                    kinds.push_back(m);
                }
    for (size_t i = 0; i < kinds.size(); ++i)
        MakeShape(MeshShape::box, {static_cast<float>(i % 6) * 1.5f - 4, static_cast<float>(i / 6) * 1.5f, 0},
                  kinds[i]);
    GameObject* sea = GameObject::Create("Sea");
    auto* f = sea->AddComponent<MeshFilter>();
    f->shape = MeshShape::water;
    f->size = {100, 0, 100};
    f->Rebuild();
    Material water;
    water.shader = ShaderKind::water;
    sea->AddComponent<MeshRenderer>(water);
    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->Emit(10);
    GameObject* lamp = GameObject::Create("Lamp");
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::point;
    light->halo = true;
    for (int level = 0; level < QualitySettings::LevelCount(); ++level)
    {
        QualitySettings::SetQualityLevel(level);
        auto frame = Frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_GT(Graphics::LastFrameStats().drawCalls, static_cast<int>(kinds.size()) / 2) << level;
    }
    Log::RemoveSink(sink);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// A sea drawn to the horizon is under the camera wherever it flies; an ordinary one ends.
TEST_F(RenderTest, TheOpenSeaReachesTheHorizonWhereverTheCameraIs)
{
    RenderSettings::SetFog(false);
    Camera* cam = MakeCamera({5000, 40, 5000}, {60, 0, 0}, CameraClearFlags::color, Color::Black());
    cam->farClipPlane = 3000;
    GameObject* sea = GameObject::Create("Sea");
    auto* f = sea->AddComponent<MeshFilter>();
    f->shape = MeshShape::water;
    f->size = {400, 0, 400};
    f->segments = 16;
    f->Rebuild();
    Material water;
    water.shader = ShaderKind::water;
    auto* r = sea->AddComponent<MeshRenderer>(water);
    EXPECT_EQ(CountPixels(*Frame(), NotBlack), 0) << "an ordinary sea 7 km away";
    water.toHorizon = true;
    r->SetMaterial(water);
    auto open = Frame();
    EXPECT_GT(CountPixels(*open, NotBlack), kWidth * kHeight * 9 / 10);
    // Looking level, it reaches the far plane, just under the horizon.
    cam->transform()->SetEulerAngles({2, 0, 0});
    auto level = Frame();
    EXPECT_TRUE(NotBlack(level->GetPixel(kWidth / 2, kHeight / 2 + 12)));
}

// A trail running past the camera (wing tips seen from behind) fades out before it reaches it.
TEST_F(RenderTest, ATrailFadesTowardsTheCamera)
{
    RenderSettings::SetFog(false);
    MakeCamera({0, 0, 0}, {0, 0, 0});
    GameObject* tip = GameObject::Create("Tip");
    auto* trail = tip->AddComponent<TrailRenderer>();
    trail->time = 10;
    trail->startWidth = trail->endWidth = 0.3f;
    trail->startColor = trail->endColor = Color::White();
    trail->minVertexDistance = 0.1f;
    // Flown away from the camera: old points are beside it, the head 30 m ahead.
    for (int i = 0; i <= 60; ++i)
    {
        tip->transform()->SetPosition({0.6f, -0.4f, -2.0f + i * 0.5f});
        World::Tick(1.0f / 60.0f);
    }
    auto lit = [](Color c) { return c.r > 0.05f; };
    trail->cameraFadeDistance = 0;
    int whole = CountPixels(*Frame(), +lit);
    trail->cameraFadeDistance = 15;
    auto faded = Frame();
    int kept = CountPixels(*faded, +lit);
    EXPECT_GT(whole, 2000) << "drawn whole, the trail streaks to the edge of the screen";
    EXPECT_LT(kept, whole / 4);
    EXPECT_GT(kept, 0) << "the far part still shows";
    // The bottom right corner, which the near end crossed, is clear.
    int corner = 0;
    for (int y = kHeight * 3 / 4; y < kHeight; ++y)
        for (int x = kWidth * 3 / 4; x < kWidth; ++x)
            corner += lit(faded->GetPixel(x, y)) ? 1 : 0;
    EXPECT_EQ(corner, 0);
}

namespace
{
// A renderer of its own, so that no other test has built the programs this one counts.
class WaitingSceneTest : public RenderTest
{
protected:
    void TearDown() override
    {
        SceneManager::SetBuilder(nullptr);
        RenderTest::TearDown();
    }
};

// A scene of a camera and a red lit box, built dormant in one step.
struct HeldBuild : SceneBuild
{
    explicit HeldBuild(Scene* s) : into(s) {}
    float Step() override
    {
        if (roots.empty())
        {
            GameObject* cam = World::CreateDormant("Camera", into);
            cam->transform()->SetPosition({0, 0, -5});
            auto* c = cam->AddComponent<Camera>();
            c->clearFlags = CameraClearFlags::color;
            c->backgroundColor = Color::Black();
            GameObject* box = World::CreateDormant("Box", into);
            auto* f = box->AddComponent<MeshFilter>();
            f->shape = MeshShape::box;
            f->Rebuild();
            box->AddComponent<MeshRenderer>(Material::Lit(Color::Red()));
            roots = {cam, box};
        }
        return 1.0f;
    }
    const std::string& Error() const override { return err; }
    std::vector<GameObject*> Roots() const override { return roots; }
    Scene* into;
    std::vector<GameObject*> roots;
    std::string err;
};
} // namespace

// While a scene loaded in the background is held back from activation (a loading screen's
// last moments), its surfaces' programs are built, so that its first frame builds none; the
// frames drawn meanwhile keep their own picture.
TEST_F(WaitingSceneTest, ItsProgramsAreBuiltBeforeItIsShown)
{
    RenderSystem* r = Platform::Renderer();
    RenderSettings::SetFog(false);
    MakeCamera({0, 0, -5}, {0, 0, 0}, CameraClearFlags::color, Color::Blue());
    Frame();
    const uint64_t before = r->ProgramsBuilt();
    SceneManager::SetBuilder([](const std::string&, Scene* s) { return std::make_unique<HeldBuild>(s); });
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync("Held");
    op->allowSceneActivation = false;
    std::shared_ptr<Texture> waiting;
    for (int i = 0; i < 4; ++i)
        waiting = Frame();
    const uint64_t warmed = r->ProgramsBuilt();
    EXPECT_GT(warmed, before) << "the waiting scene's lit surface has its program";
    // The old scene is still what is shown, the corner pixel included.
    EXPECT_COLOR_NEAR(waiting->GetPixel(0, kHeight - 1), Color::Blue(), 0.02f);
    EXPECT_COLOR_NEAR(waiting->GetPixel(kWidth / 2, kHeight / 2), Color::Blue(), 0.02f);

    op->allowSceneActivation = true;
    Frame(); // activates at the end of the frame
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Held");
    auto shown = Frame();
    EXPECT_EQ(r->ProgramsBuilt(), warmed) << "the first frame of the scene built no program";
    Color mid = shown->GetPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(mid.r, 0.3f);
    EXPECT_LT(mid.b, 0.1f);
}
