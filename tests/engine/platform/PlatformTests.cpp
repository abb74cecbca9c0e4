// The platform layer's headless backends: both ways of getting a GL ES 3.0 context without a
// window system must draw the same frame.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Render.h"

using namespace sky;
using namespace sky::test;

namespace
{
class PlatformTest : public WorldTest
{
protected:
    // Runs after a failed assertion or a skip too, so neither a live platform nor the forced
    // backend leaks into the next test. Some tests have already shut the platform down, so
    // Shutdown must accept a repeated call.
    void TearDown() override
    {
        Platform::Shutdown();
        unsetenv("SKYWARD_HEADLESS_GL");
        WorldTest::TearDown();
    }
    static PlatformOptions Headless(int w = 96, int h = 64)
    {
        PlatformOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        return o;
    }
};

TEST_F(PlatformTest, BothHeadlessBackendsDrawTheSameFrame)
{
    struct Case
    {
        const char* force;
        const char* backend;
    } cases[] = {{"sdl", "sdl-offscreen"}, {"egl", "egl-surfaceless"}};
    for (const Case& c : cases)
    {
        // Must be set before Init, which picks the backend. The last argument overwrites the value
        // left by the previous pass.
        setenv("SKYWARD_HEADLESS_GL", c.force, 1);
        std::string err = Platform::Init(Headless()).Error();
        // This rfind form tests whether the message starts with the text. Only a missing context
        // skips; another error fails at the assertion below. The skip leaves the whole test, so
        // the remaining backend is not tried either.
        if (err.rfind("no headless GL ES 3.0 context", 0) == 0)
            GTEST_SKIP() << err;
        ASSERT_EQ(err, "") << c.force;
        EXPECT_EQ(Platform::BackendName(), c.backend);
        ASSERT_NE(Platform::Renderer(), nullptr);
        // The renderer draws as a system of the world, so without this the Tick below would
        // produce no frame.
        World::AddSystem(Platform::Renderer());
        GameObject* go = GameObject::Create("Cam");
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::color;
        cam->backgroundColor = Color(0.2f, 0.4f, 0.6f);
        World::Tick(1.0f / 60.0f);
        auto frame = Graphics::ReadFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Width(), 96);
        EXPECT_EQ(frame->Height(), 64);
        // The scene holds only a camera, so any pixel shows the clear colour. One 8-bit step is
        // about 0.004, well inside the tolerance of 0.01.
        Color p = frame->GetPixel(50, 30);
        EXPECT_NEAR(p.r, 0.2f, 0.01f);
        EXPECT_NEAR(p.g, 0.4f, 0.01f);
        EXPECT_NEAR(p.b, 0.6f, 0.01f);
        EXPECT_EQ(Screen::width(), 96);
        World::Clear();
        // Needed before the next pass, because Init reports an error while a platform is still
        // running.
        Platform::Shutdown();
        EXPECT_EQ(Platform::Renderer(), nullptr);
        EXPECT_EQ(RenderSystem::Current(), nullptr);
    }
}

TEST_F(PlatformTest, HeadlessRunsUseTheFixedFrameTimeAndNeverPause)
{
    PlatformOptions o = Headless();
    o.headlessFrameTime = 0.05f;
    ASSERT_EQ(Platform::Init(o).Error(), "");
    EXPECT_TRUE(Platform::IsHeadless());
    // Asked twice in a row to show that the delta is the configured 0.05 s and does not depend on
    // the time that really passed.
    EXPECT_FLOAT_EQ(Platform::NextFrameDelta(), 0.05f);
    EXPECT_FLOAT_EQ(Platform::NextFrameDelta(), 0.05f);
    EXPECT_FALSE(Platform::ShouldPause());
    EXPECT_TRUE(Platform::PumpEvents());
    Platform::RequestQuit();
    EXPECT_TRUE(Platform::QuitRequested());
    // PumpEvents doubles as the main loop's condition: true while running, false once a quit has
    // been requested.
    EXPECT_FALSE(Platform::PumpEvents());
    EXPECT_NE(Platform::Init(o).Error(), "") << "already running";
    double t0 = Platform::Now();
    EXPECT_GE(Platform::Now(), t0);
}

TEST_F(PlatformTest, WithoutARendererThereIsNoFrame)
{
    PlatformOptions o = Headless();
    // The platform itself still starts; only the drawing side is absent, so reading or saving a
    // frame has to fail cleanly instead of reaching for a renderer.
    o.createRenderer = false;
    ASSERT_EQ(Platform::Init(o).Error(), "");
    EXPECT_EQ(Platform::Renderer(), nullptr);
    EXPECT_EQ(Graphics::ReadFrame(), nullptr);
    EXPECT_NE(Graphics::RenderFrameToPng("/tmp/never.png").Error(), "");
    // Refused at the request, as no later frame could fulfil it.
    EXPECT_FALSE(Graphics::RequestScreenshot("/tmp/never.png"));
}

// The desktop path (window, presenting, frame pacing, fullscreen switch) runs against SDL's
// offscreen driver standing in for a window system.
TEST_F(PlatformTest, WindowPathDrawsAndPresents)
{
    // SDL reads this when its video part starts, so it has to be set before Init. It is removed
    // straight after, ahead of the skip and the assertions, because TearDown does not clear it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PlatformOptions o;
    o.width = 160;
    o.height = 120;
    // Keeps one pixel per window unit, so the screen size can be compared with the 160 x 120 asked
    // for.
    o.highDpi = false;
    std::string err = Platform::Init(o).Error();
    unsetenv("SDL_VIDEODRIVER");
    if (err.find("OpenGL ES 3.0 context") != std::string::npos)
        GTEST_SKIP() << err;
    ASSERT_EQ(err, "");
    EXPECT_EQ(Platform::BackendName(), "sdl-window");
    EXPECT_FALSE(Platform::IsHeadless());
    EXPECT_EQ(Screen::width(), 160);
    EXPECT_EQ(Screen::height(), 120);
    World::AddSystem(Platform::Renderer());
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::color;
    cam->backgroundColor = Color::Green();
    // At 1000 frames per second pacing waits a millisecond at most, so the real-time path runs
    // without slowing the test.
    Platform::SetTargetFrameRate(1000);
    for (int i = 0; i < 3; ++i)
        World::Tick(Platform::NextFrameDelta());
    EXPECT_GE(Platform::NextFrameDelta(), 0.0f);
    auto frame = Graphics::ReadFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixel(80, 60), Color::Green());
    // Switched there and back without a frame in between; the window must end up windowed and
    // still be able to draw the Tick that follows.
    Platform::SetFullscreen(true);
    Platform::SetFullscreen(false);
    EXPECT_FALSE(Platform::IsFullscreen());
    World::Tick(Platform::NextFrameDelta());
    EXPECT_TRUE(Platform::PumpEvents());
}

TEST(SystemInfoTest, ReportsTheMachine)
{
    EXPECT_GT(SystemInfo::systemMemorySize(), 64);
    EXPECT_GE(SystemInfo::processorCount(), 1);
}
} // namespace

// The counting context (benchmarks): the same frame, with the GPU's own counts of it.
TEST_F(PlatformTest, ACountingContextCountsFragmentsAndPrimitives)
{
    PlatformOptions o = Headless(96, 64);
    o.pipelineStatistics = true;
    std::string err = Platform::Init(o).Error();
    // Counting needs a desktop OpenGL context instead of GL ES, hence a different message to skip
    // on than in the other headless tests.
    if (err.rfind("no headless desktop OpenGL context", 0) == 0)
        GTEST_SKIP() << err;
    ASSERT_EQ(err, "");
    World::AddSystem(Platform::Renderer());
    GameObject* go = GameObject::Create("Cam");
    go->transform()->SetPosition({0, 0, -3});
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::color;
    cam->backgroundColor = Color::Black();
    GameObject* box = GameObject::Create("Box");
    auto* f = box->AddComponent<MeshFilter>();
    f->shape = MeshShape::box;
    // The shape is only a setting until Rebuild makes the mesh from it.
    f->Rebuild();
    // Unlit, so the red at the centre pixel does not depend on any light in the scene.
    box->AddComponent<MeshRenderer>(Material::Unlit(Color::Red()));
    World::Tick(1.0f / 60.0f);
    Graphics::FrameStats s = Graphics::LastFrameStats();
    // Six faces of two triangles each; the number submitted includes those facing away from the
    // camera.
    EXPECT_EQ(s.primitivesSubmitted, 12) << "a box's triangles";
    EXPECT_GT(s.primitivesClipped, 0);
    EXPECT_GT(s.fragments, 200);
    // The box must cover part of the 96 x 64 = 6144 pixels but not all of them, and clearing the
    // background must not count as fragments.
    EXPECT_LT(s.fragments, 96 * 64);
    auto frame = Graphics::ReadFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->GetPixel(48, 32).r, 0.9f);

    // A context that cannot count says so.
    Platform::Shutdown();
    ASSERT_EQ(Platform::Init(Headless()).Error(), "");
    // Shutdown took the earlier renderer with it, so the new one has to be added to the world
    // again.
    World::AddSystem(Platform::Renderer());
    World::Tick(1.0f / 60.0f);
    // -1 stands for "not counted" and so stays distinct from a frame that really drew 0 fragments.
    EXPECT_EQ(Graphics::LastFrameStats().fragments, -1);
}
