/*
 * Starts the platform once per suite and puts the render settings back around each test, so that
 * tests can share one renderer. Platform start only records its error text; SetUp reads it for
 * every test and skips, fails or goes on. A test builds its scene with MakeCamera and MakeShape,
 * then calls Frame, which ticks the world with the renderer as one of its systems and reads the
 * picture back. The pixel helpers turn screen or world points into that picture's rows, which
 * count from the top.
 */
#pragma once
// Shared fixture for tests that draw: a headless GL ES 3.0 context (SDL offscreen or EGL
// surfaceless, Mesa's llvmpipe without a GPU) for the whole suite, and pixel helpers.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"

namespace sky::test
{
class RenderTest : public WorldTest
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // Runs once, before the first test. The error is kept instead of checked here, so that SetUp
    // can choose between skipping and failing; the renderer joins the world only after a good
    // start.
    static void SetUpTestSuite()
    {
        PlatformOptions o;
        o.headless = true;
        o.width = kWidth;
        o.height = kHeight;
        Reason() = Platform::Init(o).Error();
        if (Reason().empty())
            World::AddSystem(Platform::Renderer());
    }
    static void TearDownTestSuite() { Platform::Shutdown(); }

    void SetUp() override
    {
        WorldTest::SetUp();
        // Only a machine without any EGL display may skip; any other failure is a failure.
        if (Reason().rfind("no headless GL ES 3.0 context", 0) == 0)
            GTEST_SKIP() << Reason();
        // Both this and the skip above leave SetUp at once, and gtest then doesn't run the test
        // body.
        ASSERT_EQ(Reason(), "");
        // Tests may leave another frame size or quality level behind: the screenshot test ends at
        // 64 by 48.
        Platform::SetFrameSize(kWidth, kHeight);
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
        Graphics::ClearOverlays();
    }
    void TearDown() override
    {
        RenderSettings::Reset();
        WorldTest::TearDown();
    }

    // A static inside a function needs no definition in a source file, and the reference lets
    // SetUpTestSuite assign to it.
    static std::string& Reason()
    {
        static std::string r;
        return r;
    }

    // Runs one frame and returns what it drew.
    static std::shared_ptr<Texture> Frame(float dt = 1.0f / 60.0f)
    {
        World::Tick(dt);
        auto f = Graphics::ReadFrame();
        // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
        EXPECT_NE(f, nullptr);
        return f;
    }

    // The pixel under a point given in screen coordinates (bottom-left origin, y up).
    static Color AtScreen(const Texture& t, float x, float y)
    {
        // Flips y: in a frame 240 high, y = 2 reads row 237. Fractions are cut off.
        return t.GetPixel(static_cast<int>(x), t.Height() - 1 - static_cast<int>(y));
    }
    // Projects with the camera as it stands now, so call it before moving the camera on from the
    // frame in t.
    static Color AtWorld(const Texture& t, const Camera& cam, const Vector3& world)
    {
        Vector3 s = cam.WorldToScreenPoint(world);
        return AtScreen(t, s.x, s.y);
    }

    static Camera* MakeCamera(const Vector3& pos, const Vector3& euler,
                              CameraClearFlags clear = CameraClearFlags::color, Color background = Color::Black())
    {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->clearFlags = clear;
        c->backgroundColor = background;
        c->farClipPlane = 5000;
        return c;
    }

    static GameObject* MakeShape(MeshShape shape, const Vector3& pos, const Material& m,
                                 const Vector3& size = {1, 1, 1})
    {
        GameObject* go = GameObject::Create("Shape");
        go->transform()->SetPosition(pos);
        auto* f = go->AddComponent<MeshFilter>();
        f->shape = shape;
        f->size = size;
        f->Rebuild();
        go->AddComponent<MeshRenderer>(m);
        return go;
    }

    // pred is a plain function pointer, so a lambda passed here can't capture anything.
    static int CountPixels(const Texture& t, bool (*pred)(Color))
    {
        int n = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x)
                n += pred(t.GetPixel(x, y)) ? 1 : 0;
        return n;
    }
};

inline float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Copies both colours first, so an argument such as AtWorld(*Frame(), ...) runs one frame and not
// three. Alpha isn't compared.
#define EXPECT_COLOR_NEAR(actual, expected, tol)                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        ::sky::Color a_ = (actual), e_ = (expected);                                                                   \
        EXPECT_NEAR(a_.r, e_.r, tol) << "red of " << a_.ToHtml() << " against " << e_.ToHtml();                        \
        EXPECT_NEAR(a_.g, e_.g, tol) << "green of " << a_.ToHtml() << " against " << e_.ToHtml();                      \
        EXPECT_NEAR(a_.b, e_.b, tol) << "blue of " << a_.ToHtml() << " against " << e_.ToHtml();                       \
    } while (0)
} // namespace sky::test
