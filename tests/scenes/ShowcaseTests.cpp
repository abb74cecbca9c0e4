// The showcase scene from content, drawn headless the way the game draws it: the world, then
// the interface over it. Checks what a player would see in the picture.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

using namespace sky;
using namespace sky::test;

namespace
{
constexpr int kW = 1280, kH = 720; // the canvas's reference size: canvas units are pixels

class ShowcaseTest : public WorldTest
{
protected:
    static void SetUpTestSuite()
    {
        ComponentTypes::RegisterCoreTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
        PlatformOptions o;
        o.headless = true;
        o.width = kW;
        o.height = kH;
        Reason() = Platform::Init(o).Error();
        UI::Init();
        if (Reason().empty())
            World::AddSystem(Platform::Renderer());
    }
    static void TearDownTestSuite()
    {
        World::Clear();
        UI::Shutdown();
        Platform::Shutdown();
    }
    static std::string& Reason()
    {
        static std::string r;
        return r;
    }
    void SetUp() override
    {
        WorldTest::SetUp();
        if (Reason().rfind("no headless GL ES 3.0 context", 0) == 0)
            GTEST_SKIP() << Reason();
        ASSERT_EQ(Reason(), "");
        ASSERT_TRUE(Content::Install().IsOk());
        ASSERT_EQ(SceneManager::LoadSceneNow("showcase").Error(), "");
        for (int i = 0; i < 3; ++i)
            World::Tick(1.0f / 60.0f);
        frame = Graphics::ReadFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->Width(), kW);
    }
    void TearDown() override
    {
        SceneManager::SetBuilder(nullptr);
        WorldTest::TearDown();
    }
    // A pixel by window position, (0, 0) at the top-left.
    Color At(int x, int y) const { return frame->GetPixel(x, y); }
    // How many pixels of a window rectangle match.
    template <class F> int Count(int x0, int y0, int x1, int y1, F&& match) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += match(At(x, y)) ? 1 : 0;
        return n;
    }
    std::shared_ptr<Texture> frame;
};

bool Sky(Color c) { return c.b > c.r + 0.15f && c.b > c.g; }
bool Ground(Color c) { return c.g > c.r && c.g > c.b; }
bool Red(Color c) { return c.r > 0.7f && c.g < 0.3f && c.b < 0.3f; }
bool White(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool Amber(Color c) { return c.r > 0.8f && c.g > 0.55f && c.g < 0.9f && c.b < 0.35f; }
} // namespace

TEST_F(ShowcaseTest, SkyAboveTerrainBelow)
{
    // Right of the panel, along the top: sky. Along the bottom, left of the button: terrain.
    EXPECT_GT(Count(600, 0, 1280, 20, Sky), 600 * 20 * 9 / 10);
    EXPECT_GT(Count(0, 680, 1000, 720, Ground), 1000 * 40 * 9 / 10);
}

TEST_F(ShowcaseTest, ImageFilledToHalfItsWidth)
{
    // The fuel bar spans x 40..240, y 40..80 and is filled from the left to 0.5.
    EXPECT_EQ(Count(45, 45, 135, 75, Red), 90 * 30);
    EXPECT_EQ(Count(145, 45, 235, 75, Red), 0);
}

TEST_F(ShowcaseTest, TextPixelsWhereTheLabelsAreWithTheirColourTags)
{
    // "Fly through the <ring>" and "收集 <500> 金币": white glyphs with amber words.
    EXPECT_GT(Count(40, 95, 440, 140, White), 200);
    EXPECT_GT(Count(40, 95, 440, 140, Amber), 60);
    EXPECT_GT(Count(40, 150, 440, 195, White), 200);
    EXPECT_GT(Count(40, 150, 440, 195, Amber), 60);
    // Between the labels' glyph rows the panel is plain.
    EXPECT_EQ(Count(40, 141, 440, 146, White), 0);
}

TEST_F(ShowcaseTest, TheButtonAndItsLabel)
{
    auto green = [](Color c) { return c.g > 0.5f && c.r < 0.35f && c.b < 0.45f; };
    EXPECT_GT(Count(1075, 625, 1245, 685, green), 5000);
    EXPECT_GT(Count(1075, 625, 1245, 685, White), 150);
    EXPECT_NE(UI::FindByName("HUD/Go"), nullptr);
}

TEST_F(ShowcaseTest, TheWorldDrawsItsObjects)
{
    auto* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto project = [&](const char* name) {
        Vector3 s = cam->WorldToScreenPoint(GameObject::Find(name)->transform()->position());
        return At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    };
    // The ring's rim (its centre is open sky or hills), the hangar and the lake.
    GameObject* ring = GameObject::Find("Ring");
    ASSERT_NE(ring, nullptr);
    Vector3 rim = ring->transform()->position() + Vector3(9, 0, 0);
    Vector3 s = cam->WorldToScreenPoint(rim);
    Color r = At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    EXPECT_TRUE(r.r > 0.8f && r.g > 0.6f && r.b < 0.3f) << r.ToHtml();
    Color hangar = project("Buildings/Hangar");
    EXPECT_GT(hangar.r, 0.6f);
    EXPECT_LT(std::abs(hangar.r - hangar.b), 0.2f) << hangar.ToHtml();
    Color lake = project("Water");
    EXPECT_GT(lake.b, lake.r + 0.2f) << lake.ToHtml();
    EXPECT_GT(Graphics::LastFrameStats().drawCalls, 5);
}
