/*
 * Checks what the UI sends to the renderer, by building a small canvas, running a frame and
 * reading the vertices, indices and commands of UI::LastDrawList(). Positions in that list are
 * window pixels with y down, whereas elements are laid out with y up. The tests cover fills,
 * tints, order, sliced and fitted sprites, clipping and the fallback for an unknown sprite. Many
 * counts rest on a plain image being one quad of four vertices.
 */
#include "UiTestSupport.h"

#include "engine/ui/RectMask.h"

namespace sky::test
{
namespace
{
struct Bounds
{
    // Starts inside out, so the first vertex replaces all four values. For a list without vertices
    // it stays that way.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Takes the box around the vertex positions. Clip rectangles are not applied, so masked parts
// would count as well.
Bounds BoundsOf(const DrawList2D& list)
{
    Bounds b;
    for (const Vertex2D& v : list.vertices)
    {
        b.x0 = std::min(b.x0, v.position.x);
        b.y0 = std::min(b.y0, v.position.y);
        b.x1 = std::max(b.x1, v.position.x);
        b.y1 = std::max(b.y1, v.position.y);
    }
    return b;
}

using DrawTest = UiTest;

// Each case checks both the area and the place of the drawn part, since a fill from the wrong side
// would have the right area.
TEST_F(DrawTest, FillAmountDrawsItsShareOfTheImage)
{
    struct Case
    {
        const char* what;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // The area expected as a fraction of the full 300 x 100 = 30000 square pixels, kept apart
        // from amount because a radial fill need not cover the same fraction.
        float share;
        // Where the drawn part lies, in window pixels (y down) of a 300 x 100 image at the centre.
        Bounds where;
    };
    // The image spans x 810..1110 and y 490..590 in the window.
    // clang-format off
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, Image::OriginLeft, true, 0.5f, 0.5f, {810, 490, 960, 590}},
        {"horizontal from the right", Image::FillMethod::Horizontal, Image::OriginRight, true, 0.5f, 0.5f, {960, 490, 1110, 590}},
        {"vertical from the bottom", Image::FillMethod::Vertical, Image::OriginBottom, true, 0.5f, 0.5f, {810, 540, 1110, 590}},
        {"vertical from the top", Image::FillMethod::Vertical, Image::OriginTop, true, 0.5f, 0.5f, {810, 490, 1110, 540}},
        {"radial from the top, clockwise", Image::FillMethod::Radial360, Image::Origin360Top, true, 0.5f, 0.5f, {960, 490, 1110, 590}},
        {"radial from the top, anticlockwise", Image::FillMethod::Radial360, Image::Origin360Top, false, 0.5f, 0.5f, {810, 490, 960, 590}},
        {"radial from the right, clockwise", Image::FillMethod::Radial360, Image::Origin360Right, true, 0.5f, 0.5f, {810, 540, 1110, 590}},
        {"radial from the bottom, a quarter", Image::FillMethod::Radial360, Image::Origin360Bottom, true, 0.25f, 0.25f, {810, 540, 960, 590}},
        {"radial, nearly all", Image::FillMethod::Radial360, Image::Origin360Top, true, 0.999f, 0.999f, {810, 490, 1110, 590}},
        {"empty", Image::FillMethod::Horizontal, Image::OriginLeft, true, 0.0f, 0.0f, {}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // Removes the previous case's canvas, whose image would otherwise be drawn along with this
        // one and add to the area and the bounds.
        World::Clear();
        GameObject* canvas = MakeCanvas();
        Image* img = MakeImage("Gauge", canvas, {0, 0}, {300, 100});
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        Frame();
        const DrawList2D& list = UI::LastDrawList();
        // A radial share of a rectangle is not its angle share, except at the halves and quarters
        // from the middle of a side, so "nearly all" is checked against the whole only.
        float tolerance = c.amount == 0.999f ? 0.01f : 1e-3f;
        EXPECT_NEAR(DrawnArea(list) / 30000.0f, c.share, tolerance) << c.what;
        // The bounds are compared only when something should be drawn. The "empty" row leaves its
        // rectangle at the default and expects no geometry at all, not a quad of zero width.
        if (c.share > 0)
        {
            Bounds b = BoundsOf(list);
            EXPECT_NEAR(b.x0, c.where.x0, 0.01f) << c.what;
            EXPECT_NEAR(b.y0, c.where.y0, 0.01f) << c.what;
            EXPECT_NEAR(b.x1, c.where.x1, 0.01f) << c.what;
            EXPECT_NEAR(b.y1, c.where.y1, 0.01f) << c.what;
        }
        else
            EXPECT_TRUE(list.Empty()) << c.what;
    }
}

// Group alphas multiply on the way down and affect alpha alone: 0.5 * 0.5 * 0.8 = 0.2, while red
// and green stay as the image has them.
TEST_F(DrawTest, ColoursMultiplyDownThroughGroupsAndTints)
{
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {400, 400});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* img = MakeImage("Icon", panel, {0, 0}, {100, 100}, Color(1, 0.5f, 0.25f, 0.8f));
    Frame();
    const DrawList2D& list = UI::LastDrawList();
    // Four vertices are the icon's single quad. The canvas and the panel carry no image and must
    // add nothing.
    ASSERT_EQ(list.vertices.size(), 4u);
    for (const Vertex2D& v : list.vertices)
    {
        EXPECT_FLOAT_EQ(v.color.r, 1.0f);
        EXPECT_FLOAT_EQ(v.color.g, 0.5f);
        EXPECT_FLOAT_EQ(v.color.a, 0.8f * 0.25f);
    }

    // A pressed button tints its graphic without touching the colour field.
    img->gameObject()->AddComponent<Button>();
    Down(1, Centre());
    Frame();
    Color pressed = img->gameObject()->GetComponent<Button>()->colors().pressedColor;
    // Checked after a single frame, so the tint has to be in full effect by then. It multiplies
    // the image's own green of 0.5 and does not replace it.
    EXPECT_FLOAT_EQ(UI::LastDrawList().vertices[0].color.g, 0.5f * pressed.g);
    EXPECT_EQ(img->color(), Color(1, 0.5f, 0.25f, 0.8f));
}

TEST_F(DrawTest, WindowPixelsHaveTheirOriginAtTheTopLeft)
{
    GameObject* canvas = MakeCanvas();
    // Anchors and pivot are all at (0, 0), the bottom left of the layout. The box covers y 0..50
    // upwards, which becomes 1080 - 50 = 1030 to 1080 counted down from the top.
    MakeRect("Corner", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50})->AddComponent<Image>();
    Frame();
    Bounds b = BoundsOf(UI::LastDrawList());
    EXPECT_FLOAT_EQ(b.x0, 0);
    EXPECT_FLOAT_EQ(b.y0, 1030);
    EXPECT_FLOAT_EQ(b.x1, 100);
    EXPECT_FLOAT_EQ(b.y1, 1080);
}

TEST_F(DrawTest, DrawOrderFollowsCanvasesAndSiblings)
{
    GameObject* back = MakeCanvas("Back");
    GameObject* front = MakeCanvas("Front");
    front->GetComponent<Canvas>()->SetSortingOrder(5);
    // Puts the two rules against each other: as first sibling Front would be drawn first, but its
    // sorting order of 5 must win and draw it last, on top.
    front->transform()->SetAsFirstSibling();
    MakeImage("F", front, {0, 0}, {10, 10}, Color::Red());
    MakeImage("B1", back, {0, 0}, {10, 10}, Color::Green());
    Image* b2 = MakeImage("B2", back, {0, 0}, {10, 10}, Color::Blue());
    // Within one canvas the sibling order decides, so B2 goes before B1 although it was made
    // later.
    b2->rectTransform()->SetAsFirstSibling();
    World::Tick(1.0f / 60.0f);
    const DrawList2D& list = UI::LastDrawList();
    ASSERT_EQ(list.vertices.size(), 12u);
    // Every image takes four vertices, so 0, 4 and 8 are the first vertices of B2, B1 and F. Later
    // in the list means drawn on top.
    EXPECT_EQ(list.vertices[0].color, Color::Blue());
    EXPECT_EQ(list.vertices[4].color, Color::Green());
    EXPECT_EQ(list.vertices[8].color, Color::Red());
    // The same list went to the renderer's queue for this frame.
    ASSERT_EQ(Graphics::PendingOverlays().size(), 1u);
    EXPECT_EQ(Graphics::PendingOverlays()[0].vertices.size(), 12u);
    // Empties the queue, so this frame's overlay is not left for whatever runs next.
    Graphics::ClearOverlays();
}

TEST_F(DrawTest, SlicedSpritesKeepTheirBorders)
{
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage("Panel", canvas, {0, 0}, {300, 100});
    img->SetSprite("rounded");
    img->SetType(Image::Type::Sliced);
    Frame();
    const DrawList2D& list = UI::LastDrawList();
    // Two cuts each way give 3 x 3 pieces, each a quad of two triangles with six indices. All nine
    // share one texture and so fit in one command.
    ASSERT_EQ(list.indices.size(), 9u * 6u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, img->sprite()->texture);
    // The bottom-left corner piece is drawn at the border's size, not stretched.
    const Vertex2D* corner = &list.vertices[0];
    // The step from vertex 0 to 1 gives the piece's width and the step from 1 to 2 its height.
    // Both are 20, although the image is stretched to 300 x 100.
    EXPECT_FLOAT_EQ(corner[1].position.x - corner[0].position.x, 20);
    EXPECT_FLOAT_EQ(corner[2].position.y - corner[1].position.y, 20);
    // The full area shows that the nine pieces meet without gaps or overlaps.
    EXPECT_FLOAT_EQ(DrawnArea(list), 30000.0f);

    img->SetFillCenter(false);
    Frame();
    EXPECT_EQ(UI::LastDrawList().indices.size(), 8u * 6u);
}

// The sprite is square and the box is 300 x 100, so the height limits it to 100 x 100. Centred on
// x 960, it starts at 910.
TEST_F(DrawTest, PreserveAspectFitsTheSprite)
{
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage("Logo", canvas, {0, 0}, {300, 100});
    img->SetSprite("circle");
    img->SetPreserveAspect(true);
    Frame();
    Bounds b = BoundsOf(UI::LastDrawList());
    EXPECT_FLOAT_EQ(b.x1 - b.x0, 100);
    EXPECT_FLOAT_EQ(b.x0, 910);
}

TEST_F(DrawTest, MasksClipDrawingAndPointers)
{
    GameObject* canvas = MakeCanvas();
    GameObject* window = MakeBox("Window", canvas, {0, 0}, {200, 200});
    window->AddComponent<RectMask2D>();
    Image* inside = MakeImage("Inside", window, {0, 0}, {50, 50});
    // Covers 50 to 250 px right of the centre, while the mask ends at 100. The rays at 90 and 200
    // both hit this rectangle, but only the first is inside the mask.
    Image* sticking = MakeImage("Sticking", window, {150, 0}, {200, 50});
    Frame();
    const DrawList2D& list = UI::LastDrawList();
    ASSERT_FALSE(list.commands.empty());
    for (const DrawCommand2D& c : list.commands)
        EXPECT_EQ(c.clip, (Rect{860, 440, 200, 200}));
    EXPECT_EQ(UI::Raycast(Centre({200, 0})), nullptr) << "the part outside the mask is not there";
    EXPECT_EQ(UI::Raycast(Centre({90, 0})), sticking->gameObject());
    EXPECT_EQ(UI::Raycast(Centre()), inside->gameObject());
}

TEST_F(DrawTest, MissingSpritesAreReportedOnceAndDrawPlain)
{
    GameObject* canvas = MakeCanvas();
    int errors = 0;
    // Counts only errors about this sprite, so other messages cannot upset the total.
    int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error && m.find("no sprite named \"nope\"") != std::string_view::npos)
            ++errors;
    });
    Image* img = MakeImage("Icon", canvas, {0, 0}, {10, 10});
    img->SetSprite("nope");
    Frame();
    // The second frame is the point of the test: the image is drawn again with the same bad name,
    // and the error must not be repeated.
    Frame();
    Log::RemoveSink(sink);
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(UI::LastDrawList().commands.size(), 1u);
    // The image still gets its command, just without a texture, so a wrong name shows as a plain
    // box and not as a gap.
    EXPECT_EQ(UI::LastDrawList().commands[0].texture, nullptr);
    for (const std::string& name : Sprites::BuiltInNames())
        EXPECT_NE(Sprites::Get(name), nullptr) << name;
}
} // namespace
} // namespace sky::test
