/*
 * Checks how a label turns its string into placed glyphs: wrapping, tags, font faces, alignment,
 * spacing and best fit. A test makes a label and calls UpdateLayout when the glyph list is enough,
 * or runs a frame when it also needs the draw list. Glyph rectangles are pixels from the label's
 * top-left corner with y growing downwards, while draw list vertices are placed in the window. At
 * the default window size one canvas unit is one pixel, so glyphs can be compared directly with
 * the box size.
 */
#include "UiTestSupport.h"

#include "engine/core/Texts.h"
#include "engine/ui/Font.h"

namespace sky::test
{
namespace
{
class TextTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Runs after the base SetUp, which resets the world and starts the interface. A fatal
        // failure here makes the test framework skip the test body, so missing fonts are reported
        // once instead of as many layout errors.
        ASSERT_TRUE(Fonts::LoadErrors().empty()) << Fonts::LoadErrors();
    }
    // Reuses an existing "Canvas", so a test may make several labels. The world owns the result,
    // so the pointer must not be used after World::Clear. Expectations written with LineHeight(32)
    // depend on the default size.
    Text* MakeText(const std::string& s, Vector2 size, int fontSize = 32)
    {
        GameObject* canvas = GameObject::Find("Canvas") ? GameObject::Find("Canvas") : MakeCanvas();
        Text* t = MakeBox("Label", canvas, {0, 0}, size)->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(fontSize);
        return t;
    }
};

bool SameColor(const Color& a, const Color& b)
{
    // The tolerance is smaller than one step of an 8-bit channel (1/255, about 0.004), so colours
    // that differ by a single byte value still count as different.
    return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
           std::fabs(a.a - b.a) < 1e-3f;
}

TEST_F(TextTest, WrapsInsideItsRectangleAndColoursTaggedWords)
{
    Text* t = MakeText("Pull the <color=#FFC400>throttle down</color> to land the plane", {300, 400});
    Frame();
    const auto& glyphs = t->glyphs();
    // Tags and spaces produce no glyphs, which leaves the 33 letters. The index-based checks below
    // need this to hold, hence the ASSERT.
    ASSERT_EQ(glyphs.size(), std::string("Pullthethrottledowntolandtheplane").size());
    EXPECT_GT(t->lineCount(), 1);
    for (const Text::Glyph& g : glyphs)
    {
        EXPECT_GE(g.pixels.x, 0.0f);
        // The half pixel allows for rounding glyphs to whole pixels at the right edge.
        EXPECT_LE(g.pixels.x + g.pixels.width, 300.5f) << static_cast<char>(g.codepoint);
    }
    const Color amber = Color::FromBytes(0xFF, 0xC4, 0x00);
    std::string coloured;
    for (const Text::Glyph& g : glyphs)
    {
        if (SameColor(g.color, amber))
            coloured += static_cast<char>(g.codepoint);
        else
        {
            EXPECT_TRUE(SameColor(g.color, Color::White())) << static_cast<char>(g.codepoint);
        }
    }
    // The space between the two tagged words has no glyph, so they read as one. Letters outside
    // the tag were checked to be white above.
    EXPECT_EQ(coloured, "throttledown");

    // The draw list carries the glyphs as alpha-only quads of those colours.
    const DrawList2D& list = UI::LastDrawList();
    int amberVertices = 0;
    for (const Vertex2D& v : list.vertices)
        amberVertices += SameColor(v.color, amber) ? 1 : 0;
    // Twelve letters with four corners each, so 48 vertices.
    EXPECT_EQ(amberVertices, 12 * 4);
    ASSERT_FALSE(list.commands.empty());
    for (const DrawCommand2D& c : list.commands)
    {
        EXPECT_TRUE(c.alphaOnly);
        EXPECT_NE(c.texture, nullptr);
    }

    // A word is never split while a space is available: every line starts a word.
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (glyphs[i].line != glyphs[i - 1].line)
        {
            // These are the initials of the words that can begin a later line: the, throttle, to,
            // down, land and plane.
            EXPECT_TRUE(std::string("tTdlp").find(static_cast<char>(glyphs[i].codepoint)) != std::string::npos)
                << "line starts with " << static_cast<char>(glyphs[i].codepoint);
        }
}

TEST_F(TextTest, ChineseComesFromTheCjkFaceAndLatinFromDejaVu)
{
    Text* t = MakeText("Level 关卡 3：干得好，飞行员！", {1200, 100});
    Frame();
    // The eight characters that need the CJK face. Full-width punctuation is left out, so for it
    // just the width is checked.
    std::u32string chinese = U"关卡干得好飞行员";
    int cjk = 0;
    for (const Text::Glyph& g : t->glyphs())
    {
        bool isChinese = chinese.find(g.codepoint) != std::u32string::npos;
        if (isChinese)
        {
            EXPECT_EQ(g.face, Fonts::kCjk);
            ++cjk;
        }
        if (g.codepoint < 0x80)
        {
            EXPECT_EQ(g.face, Fonts::kRegular) << static_cast<char>(g.codepoint);
        }
        EXPECT_GT(g.pixels.width, 0);
    }
    EXPECT_EQ(cjk, 8);
    EXPECT_STREQ(Fonts::FaceName(Fonts::kCjk), "WenQuanYi Micro Hei");

    // The atlas really holds the glyph: some of its pixels under the first Chinese quad are inked.
    const DrawList2D& list = UI::LastDrawList();
    // "Level" gives five glyphs and the space none, so the search stops at index 5. It has no end
    // check and relies on the character being in the label.
    size_t firstCjk = 0;
    while (t->glyphs()[firstCjk].codepoint != U'关')
        ++firstCjk;
    // Quads follow glyph order with four vertices each; corner 0 is the top left and corner 2 the
    // bottom right. For glyph 5 these are vertices 20 and 22.
    const Vertex2D& tl = list.vertices[firstCjk * 4];
    const Vertex2D& br = list.vertices[firstCjk * 4 + 2];
    std::shared_ptr<Texture> page;
    uint32_t seen = 0;
    // A quad uses six indices, so dividing by 6 turns a command's index range into a range of
    // glyphs. The command whose range holds the glyph names the atlas page it is drawn from.
    for (const DrawCommand2D& c : list.commands)
        if (c.firstIndex / 6 <= firstCjk && firstCjk < (c.firstIndex + c.indexCount) / 6)
            page = c.texture;
    ASSERT_NE(page, nullptr);
    // UVs run from 0 to 1, so multiplying by the page size gives the texel box to scan.
    int x0 = static_cast<int>(tl.uv.x * page->Width()), x1 = static_cast<int>(br.uv.x * page->Width());
    int y0 = static_cast<int>(tl.uv.y * page->Height()), y1 = static_cast<int>(br.uv.y * page->Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            seen += page->GetPixel(x, y).a > 0.5f ? 1 : 0;
    // An empty atlas cell would count zero; the threshold asks for a real shape and not a few
    // stray pixels.
    EXPECT_GT(seen, 20u);
}

TEST_F(TextTest, ChineseWrapsBetweenCharactersButNotBeforePunctuation)
{
    Text* t = MakeText("向上或向下移动以使飞机升高或降低，然后松开", {200, 400});
    Frame();
    // The sentence contains no spaces, so getting several lines at all means that breaks fall
    // between characters.
    EXPECT_GT(t->lineCount(), 2);
    // Starts at the second glyph because each one is compared with its predecessor to find where a
    // line begins.
    for (size_t i = 1; i < t->glyphs().size(); ++i)
    {
        const Text::Glyph& g = t->glyphs()[i];
        if (g.line != t->glyphs()[i - 1].line)
        {
            EXPECT_NE(g.codepoint, U'，') << "a line must not start with a comma";
        }
        EXPECT_LE(g.pixels.x + g.pixels.width, 200.5f);
    }
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheirScreenSizeOnWholePixels)
{
    // A tall phone: canvas scale 2400 / 1080, so 24 canvas units are 53.33 pixels.
    Window(1080, 2400);
    Text* t = MakeText("Altitude 1250", {300, 60}, 24);
    Frame();
    const DrawList2D& list = UI::LastDrawList();
    // One quad for each glyph, without extras, is what lets the loop use i * 4 to find a glyph's
    // corners.
    ASSERT_EQ(list.vertices.size(), t->glyphs().size() * 4);
    float tallest = 0;
    for (size_t i = 0; i < t->glyphs().size(); ++i)
    {
        const Vertex2D& tl = list.vertices[i * 4];
        const Vertex2D& br = list.vertices[i * 4 + 2];
        // A corner equal to its own rounded value lies on a whole pixel, so texels line up with
        // screen pixels.
        EXPECT_FLOAT_EQ(tl.position.x, std::round(tl.position.x));
        EXPECT_FLOAT_EQ(tl.position.y, std::round(tl.position.y));
        // One texel per pixel: the quad is exactly as large as its piece of the atlas.
        const DrawCommand2D& c = list.commands.front();
        // The UV span times the page size is the quad's size in texels. The first command's page
        // serves for all glyphs, so this expects pages of equal size or a label that fits on one.
        EXPECT_NEAR((br.uv.x - tl.uv.x) * c.texture->Width(), br.position.x - tl.position.x, 1e-3f);
        EXPECT_NEAR((br.uv.y - tl.uv.y) * c.texture->Height(), br.position.y - tl.position.y, 1e-3f);
        // Lowercase letters and digits differ in height, so the largest quad is kept to compare
        // with the em size below.
        tallest = std::max(tallest, br.position.y - tl.position.y);
    }
    // Digits and capitals of a 53 px em are roughly 38 px high.
    EXPECT_NEAR(tallest, 53.0f * 0.73f, 4.0f);
}

TEST_F(TextTest, AlignmentPlacesTheTextInTheNineAnchors)
{
    for (int a = 0; a < 9; ++a)
    {
        World::Clear();
        Text* t = MakeText("Hi", {400, 200});
        t->SetAlignment(static_cast<TextAnchor>(a));
        t->UpdateLayout();
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Text::Glyph& g : t->glyphs())
        {
            x0 = std::min(x0, g.pixels.x);
            x1 = std::max(x1, g.pixels.x + g.pixels.width);
            y0 = std::min(y0, g.pixels.y);
            y1 = std::max(y1, g.pixels.y + g.pixels.height);
        }
        // The anchors are numbered row by row from the top left. For example, 5 gives column 2 and
        // row 1: against the right edge and centred vertically.
        int col = a % 3, row = a / 3;
        // Gaps between the glyphs and the four sides of the 400 x 200 box. Each branch below looks
        // at the gap its anchor should close, or at the two it should make equal.
        float left = x0, right = 400 - x1, top = y0, bottom = 200 - y1;
        if (col == 0)
        {
            EXPECT_LT(left, 5) << a;
        }
        if (col == 1)
        {
            EXPECT_NEAR(left, right, 4) << a;
        }
        if (col == 2)
        {
            EXPECT_LT(right, 5) << a;
        }
        if (row == 0)
        {
            // Looser than the 5 px used sideways, because a line is taller than the letters in it
            // and leaves some room above and below them.
            EXPECT_LT(top, 12) << a;
        }
        if (row == 1)
        {
            EXPECT_NEAR(top, bottom, 12) << a;
        }
        if (row == 2)
        {
            EXPECT_LT(bottom, 12) << a;
        }
    }
}

TEST_F(TextTest, LineSpacingAndTruncation)
{
    Text* t = MakeText("A\nB\nC", {300, 60});
    t->UpdateLayout();
    ASSERT_EQ(t->glyphs().size(), 3u);
    // Capitals have the same top within their line, so the difference between two tops is the
    // distance from line to line.
    float step = t->glyphs()[1].pixels.y - t->glyphs()[0].pixels.y;
    EXPECT_NEAR(step, Fonts::LineHeight(32), 1.0f);
    t->SetLineSpacing(2.0f);
    t->UpdateLayout();
    EXPECT_NEAR(t->glyphs()[1].pixels.y - t->glyphs()[0].pixels.y, 2 * step, 1.0f);
    EXPECT_EQ(t->lineCount(), 3);
    t->SetLineSpacing(1.0f);
    // Two lines of 37 px need 74 px and the box has 60, so truncation has to drop the second and
    // third.
    t->SetVerticalOverflow(VerticalWrapMode::Truncate);
    t->UpdateLayout();
    EXPECT_EQ(t->lineCount(), 1) << "only one 37 px line fits 60 px";
}

TEST_F(TextTest, RichTextTags)
{
    struct Case
    {
        const char* text;
        const char* shown; // the characters drawn, in order
    };
    // Known tags disappear, also when the colour lacks its "#". Unknown tags, unreadable colours
    // and loose angle brackets stay as text. In the fourth case the closing tag is still swallowed
    // although its opening tag is shown.
    const Case cases[] = {
        {"<b>Go</b> now", "Gonow"},
        {"<size=64>Big</size> small", "Bigsmall"},
        {"keep <blink>this</blink>", "keep<blink>this</blink>"},
        {"a <color=nonsense>b</color>", "a<color=nonsense>b"},
        {"x < y > z", "x<y>z"},
        {"<color=FFC400>land</color>", "land"},
    };
    for (const Case& c : cases)
    {
        World::Clear();
        Text* t = MakeText(c.text, {2000, 200});
        t->UpdateLayout();
        std::string shown;
        for (const Text::Glyph& g : t->glyphs())
            shown += static_cast<char>(g.codepoint);
        EXPECT_EQ(shown, c.shown) << c.text;
    }

    World::Clear();
    // The same letter three times, so differences in face and height can come from nothing but the
    // tags.
    Text* t = MakeText("<b>B</b>B<size=64>B</size>", {2000, 200});
    t->UpdateLayout();
    ASSERT_EQ(t->glyphs().size(), 3u);
    EXPECT_EQ(t->glyphs()[0].face, Fonts::kBold);
    EXPECT_EQ(t->glyphs()[1].face, Fonts::kRegular);
    // Size 64 is twice the label's default of 32, so the height doubles, with slack for rounding
    // both glyphs.
    EXPECT_NEAR(t->glyphs()[2].pixels.height, 2 * t->glyphs()[1].pixels.height, 2.0f);

    t->SetRichText(false);
    t->UpdateLayout();
    // The string has no spaces, so with tags switched off each of its 26 characters becomes a
    // glyph.
    EXPECT_EQ(t->glyphs().size(), std::string("<b>B</b>B<size=64>B</size>").size());
}

TEST_F(TextTest, PreferredSizeFollowsTheText)
{
    Text* t = MakeText("Throttle", {200, 10});
    float one = t->preferredWidth();
    EXPECT_GT(one, 100);
    EXPECT_LT(one, 200);
    t->SetText("Throttle Throttle");
    // Two words and the space between them are wider than twice one word. The 200 px box does not
    // limit the preferred width.
    EXPECT_GT(t->preferredWidth(), 2 * one);
    // The height, in contrast, is measured with wrapping. One word is between 100 and 200 px wide,
    // so one fits on a line and two do not.
    EXPECT_NEAR(t->preferredHeight(), Fonts::LineHeight(32) * 2, 1.0f) << "a word a line in a 200 wide box";
    t->GetComponent<RectTransform>()->SetSizeDelta({20, 10});
    // The two words have 16 letters, and 20 px holds one letter a line, hence 16 lines.
    EXPECT_NEAR(t->preferredHeight(), Fonts::LineHeight(32) * 16, 1.0f) << "words wider than the box break anywhere";
}
// Extent of the glyphs of the last layout, in pixels from the rectangle's top-left corner.
Rect GlyphBounds(const Text* t)
{
    // Start values that any glyph replaces. Without glyphs they remain and the width and height
    // come out negative, so the label must show at least one character.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Text::Glyph& g : t->glyphs())
    {
        x0 = std::min(x0, g.pixels.x);
        x1 = std::max(x1, g.pixels.x + g.pixels.width);
        y0 = std::min(y0, g.pixels.y);
        y1 = std::max(y1, g.pixels.y + g.pixels.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(TextTest, TextTallerThanItsBoxKeepsItsFirstLineInsideWhateverTheAlignment)
{
    const std::string longText = "Fly through every ring over the lake and then land on the north runway";
    for (TextAnchor a : {TextAnchor::MiddleCenter, TextAnchor::LowerCenter, TextAnchor::UpperCenter})
    {
        World::Clear();
        Text* t = MakeText(longText, {300, 40}, 28);
        t->SetAlignment(a);
        t->UpdateLayout();
        // Makes sure the text really overflows. Plain centring would put 100 px of text in the 40
        // px box at (40 - 100) / 2 = -30, cutting off the first line; the check below demands 0 or
        // more.
        ASSERT_GT(t->lineCount(), 1);
        EXPECT_GE(GlyphBounds(t).y, 0.0f) << "alignment " << static_cast<int>(a);
    }
}

TEST_F(TextTest, BestFitShrinksUntilTheWrappedTextFitsItsBox)
{
    struct Case
    {
        const char* text;
        Vector2 box;
        int fontSize, minSize;
        // Whether the fitted size has to end up below fontSize. The short text covers the opposite
        // case: best fit must leave text alone that already fits.
        bool shrinks;
    };
    // clang-format off
    const Case cases[] = {
        {"Short",                                                      {300, 50}, 32, 12, false},
        {"Fly through all five rings over the lake, in any order.",   {420, 60}, 32, 12, true},
        {"穿过湖面上的五个圆环，顺序不限，然后在北跑道降落。",                {300, 60}, 32, 12, true},
        {"Supercalifragilisticexpialidocious",                          {160, 40}, 32, 12, true},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        World::Clear();
        Text* t = MakeText(c.text, c.box, c.fontSize);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetBestFit(true, c.minSize);
        t->UpdateLayout();
        // Compares two booleans, so it fails both when the text should have shrunk and did not,
        // and when it shrank without need.
        EXPECT_EQ(t->fittedFontSize() < c.fontSize, c.shrinks) << c.text;
        EXPECT_GE(t->fittedFontSize(), c.minSize) << c.text;
        Rect b = GlyphBounds(t);
        // All four sides are checked with one pixel of slack, since glyphs are rounded to whole
        // pixels.
        EXPECT_GE(b.x, -1.0f) << c.text;
        EXPECT_GE(b.y, -1.0f) << c.text;
        EXPECT_LE(b.x + b.width, c.box.x + 1.0f) << c.text;
        EXPECT_LE(b.y + b.height, c.box.y + 1.0f) << c.text;
    }
}

TEST_F(TextTest, BestFitShrinksAWordRatherThanBreakIt)
{
    Text* t = MakeText("Medium", {80, 40}, 22);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetBestFit(true, 10);
    t->UpdateLayout();
    // Broken in two, the word might fit the box at a larger size. One line together with a smaller
    // size shows that shrinking came first.
    EXPECT_EQ(t->lineCount(), 1) << "at size " << t->fittedFontSize();
    EXPECT_LT(t->fittedFontSize(), 22);
    EXPECT_LE(GlyphBounds(t).width, 81.0f);
}

TEST_F(TextTest, BestFitStopsAtItsSmallestSizeAndTheTextStillStartsAtTheTop)
{
    Text* t = MakeText("A long text that will never fit a tiny box however small it gets drawn", {120, 20}, 30);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetBestFit(true, 14);
    t->UpdateLayout();
    // The lower limit wins over fitting, so the text still overflows here and the rule about
    // keeping the first line inside has to apply as well.
    EXPECT_EQ(t->fittedFontSize(), 14);
    EXPECT_GE(GlyphBounds(t).y, 0.0f);
}

TEST_F(TextTest, ALabelWithAKeyShowsTheTextTablesText)
{
    Texts::Set("Test.Greeting", "干得好，飞行员！");
    Text* t = MakeText("", {300, 50});
    t->SetKey("Test.Greeting");
    // Read without a layout or a frame in between: setting the key has to replace the empty text
    // at once.
    EXPECT_EQ(t->text(), "干得好，飞行员！");
    EXPECT_EQ(Texts::Format("Test.Greeting", {}), "干得好，飞行员！");
    Texts::Set("Test.Count", "{0} / {1}");
    // The numbers in braces are positions in the argument list, so "3" replaces {0} and "5"
    // replaces {1}.
    EXPECT_EQ(Texts::Format("Test.Count", {"3", "5"}), "3 / 5");
    EXPECT_EQ(Texts::Get("Test.NoSuchKey"), "Test.NoSuchKey") << "a missing text shows its key";
}
} // namespace
} // namespace sky::test
