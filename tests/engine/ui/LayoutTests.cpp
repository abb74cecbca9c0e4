/*
 * Checks where elements end up on screen, given their anchors, pivot, offsets and size, for
 * several window shapes and through both RectTransform and Transform. Rectangles are in screen
 * pixels with y up. No test here runs a frame: a change of window, position or scale has to show
 * in the very next read.
 */
#include "UiTestSupport.h"

namespace sky::test
{
namespace
{
struct Expect
{
    const char* element;
    Rect screen;
};
// One window with the places expected in it. TopRight has to be the first entry of rects, since
// the corner check at the end of the loop reads rects[0].
struct Shape
{
    const char* what;
    int width, height;
    // 1 scales the canvas by window height over 1080, 0 by window width over 1920.
    float match;
    std::vector<Expect> rects;
};

// The tolerance of 0.02 px leaves room for expected values written with only three decimals.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 0.02f) << what;
    EXPECT_NEAR(got.y, want.y, 0.02f) << what;
    EXPECT_NEAR(got.width, want.width, 0.02f) << what;
    EXPECT_NEAR(got.height, want.height, 0.02f) << what;
}

using LayoutTest = UiTest;

TEST_F(LayoutTest, AnchorsAndPivotPlaceElementsOnEveryWindowShape)
{
    // clang-format off
    const Shape shapes[] = {
        {"desktop 16:9", 1920, 1080, 1.0f,
         {{"TopRight", {1700, 950, 200, 100}},
          {"BottomBar", {20, 10, 1880, 80}},
          {"Centre", {970, 535, 50, 60}},
          {"Inner", {1705, 955, 190, 90}}}},
        {"wide phone held landscape", 2400, 1080, 1.0f,
         {{"TopRight", {2180, 950, 200, 100}},
          {"BottomBar", {20, 10, 2360, 80}},
          {"Centre", {1210, 535, 50, 60}},
          {"Inner", {2185, 955, 190, 90}}}},
        // Scale 2400 / 1080: the canvas is 486 units wide.
        {"tall phone matching height", 1080, 2400, 1.0f,
         {{"TopRight", {591.111f, 2111.111f, 444.444f, 222.222f}},
          {"BottomBar", {44.444f, 22.222f, 991.111f, 177.778f}},
          {"Centre", {562.222f, 1188.889f, 111.111f, 133.333f}},
          {"Inner", {602.222f, 2122.222f, 422.222f, 200.0f}}}},
        // Scale 1080 / 1920: the canvas is 4266.67 units high.
        {"tall phone matching width", 1080, 2400, 0.0f,
         {{"TopRight", {956.25f, 2326.875f, 112.5f, 56.25f}},
          {"BottomBar", {11.25f, 5.625f, 1057.5f, 45.0f}},
          {"Centre", {545.625f, 1197.188f, 28.125f, 33.75f}},
          {"Inner", {959.0625f, 2329.6875f, 106.875f, 50.625f}}}},
    };
    // clang-format on
    for (const Shape& shape : shapes)
    {
        // The elements have the same names for every shape and are looked up with Find, so those
        // of the previous shape must be gone first.
        World::Clear();
        Window(shape.width, shape.height);
        GameObject* canvas = MakeCanvas("Canvas", {1920, 1080}, shape.match);
        // The pivot is the top-right corner, 20 px in and 30 px down from the canvas corner. At
        // scale 1 that is (1900, 1050), and taking off the 200 x 100 size gives (1700, 950).
        GameObject* topRight = MakeRect("TopRight", canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        // The anchors are spread across the full width, so the size is relative to it: 1920 - 40 =
        // 1880, with 20 left free on both sides.
        MakeRect("BottomBar", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80});
        MakeRect("Centre", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, -5}, {50, 60});
        // Stretched over TopRight and 10 smaller each way, it stays centred: 190 x 90, starting 5
        // px in from each edge. It shows that the layout carries on through a nested parent.
        MakeRect("Inner", topRight, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
        for (const Expect& e : shape.rects)
        {
            GameObject* go = GameObject::Find(e.element);
            ASSERT_NE(go, nullptr);
            ExpectRect(go->GetComponent<RectTransform>()->screenRect(), e.screen,
                       std::string(shape.what) + " / " + e.element);
        }
        // The Transform reads screen pixels too: the top-right pivot is the rectangle's corner.
        Vector3 corner = topRight->transform()->position();
        EXPECT_NEAR(corner.x, shape.rects[0].screen.x + shape.rects[0].screen.width, 0.02f) << shape.what;
        EXPECT_NEAR(corner.y, shape.rects[0].screen.y + shape.rects[0].screen.height, 0.02f) << shape.what;
    }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElement)
{
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {400, 300});
    GameObject* label = MakeBox("Label", panel, {-4, 5}, {100, 40});
    RectTransform* rt = label->GetComponent<RectTransform>();

    // Local position is the pivot's place in the parent's frame (the parent's pivot is its origin).
    EXPECT_EQ(label->transform()->localPosition(), Vector3(-4, 5, 0));
    label->transform()->SetLocalPosition({-4, 0, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-4, 0));

    // A world position is a screen position.
    label->transform()->SetPosition({100, 200, 0});
    EXPECT_NEAR(rt->position().x, 100, 1e-3f);
    EXPECT_NEAR(rt->position().y, 200, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().x, 100 - 960, 1e-3f);

    // The anchored position, not the pixel place, survives a change of window.
    Window(3840, 2160);
    EXPECT_NEAR(rt->position().x, 1920 + (100 - 960) * 2, 1e-2f);
    EXPECT_NEAR(label->transform()->position().y, 1080 + (200 - 540) * 2, 1e-2f);

    rt->SetPosition({50, 60});
    EXPECT_NEAR(label->transform()->position().x, 50, 1e-3f);
    EXPECT_NEAR(label->transform()->position().y, 60, 1e-3f);
}

TEST_F(LayoutTest, ScaleAndRotationOfTheTransformApply)
{
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox("Box", canvas, {0, 0}, {100, 50});
    RectTransform* rt = box->GetComponent<RectTransform>();
    box->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(rt->screenRect(), {860, 490, 200, 100}, "scaled");
    box->transform()->SetLocalEulerAngles({0, 0, 90});
    // screenRect is the upright box around the turned element: the scaled 200 x 100 becomes 100 x
    // 200 about the same centre (960, 540).
    ExpectRect(rt->screenRect(), {910, 440, 100, 200}, "scaled and turned");
    box->transform()->SetLocalScale({0, 0, 0});
    Vector2 local;
    // With zero scale every local point falls on one pixel, so there is no way back from the
    // screen. The call must say so by returning false.
    EXPECT_FALSE(rt->ScreenPointToLocal(Centre(), local)) << "scaled to nothing: no frame to point into";
}

TEST_F(LayoutTest, SetNativeSizeTakesTheSpritePixelSize)
{
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage("Icon", canvas, {0, 0}, {10, 10});
    img->SetSprite("joystick");
    img->SetNativeSize();
    // The image's anchors coincide in one point, so sizeDelta is the size itself. The old 10 x 10
    // has to be replaced, not added to.
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(256, 256));
    EXPECT_EQ(img->rectTransform()->rect().width, 256);
}
} // namespace
} // namespace sky::test
