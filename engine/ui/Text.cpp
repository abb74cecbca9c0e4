/*
 * Lays out and draws text with optional rich tags, word wrapping and best fit. Build runs the
 * steps in order: ParseChars strips the tags, FitSize may pick a smaller size, MeasureChars finds
 * advances, BreakLines splits lines and EmitGlyphs places the glyphs. The result is cached in
 * Text::Layout and rebuilt only when Same finds different parameters, rectangle or scale, so
 * setters just store values. Populate draws from that cache, while the preferred sizes use a
 * scratch layout and leave it alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/Fields.h"
#include "engine/core/Texts.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/FontCache.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
namespace
{
constexpr int kMaxRasterSize = 256;

// One entry per character left after the tags are removed. Its index also addresses the
// per-character arrays in Text::Layout.
struct RichChar
{
    char32_t cp;
    Color color;
    bool bold;
    float size; // canvas units
};

// Reads one code point at i, which must be inside the string, and moves i past it. Malformed input
// gives U+FFFD, and i still advances by at least one byte, so a caller's loop ends.
char32_t DecodeUtf8(const std::string& s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For the bytes C3 A9, extra is 1, C3 & 1F =
    // 3, and (3 << 6) | 29 gives E9, "é".
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k)
    {
        // The offending byte is not consumed, so it is decoded next as a start of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool IsHex(std::string_view v)
{
    return std::all_of(v.begin(), v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string Lower(std::string_view v)
{
    std::string out(v);
    // The cast matters because tolower is undefined for negative char values, which UTF-8 bytes
    // can be.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<Color> TagColor(std::string_view value)
{
    // Strips one matching pair of quotes, so color="red" works; the length test spares a lone
    // quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (auto c = ColorUtility::ParseHtmlString(value))
        return c;
    // Writers sometimes leave out the '#'.
    if ((value.size() == 6 || value.size() == 8) && IsHex(value))
        return ColorUtility::ParseHtmlString("#" + std::string(value));
    return std::nullopt;
}

// State of the open tags while parsing. Colours and sizes are stacks, so closing an inner tag
// brings back the outer value; bold is a depth, so nested bold tags need as many closings.
struct Style
{
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    int italic = 0;
};

// Applies one tag (the text between '<' and '>'); false when it is not a tag we know.
bool ApplyTag(std::string_view tag, Style& st)
{
    // Tag names match in any case, while the value is cut from the original tag. Lowering keeps
    // the length, so the offsets fit both strings.
    std::string t = Lower(tag);
    if (t == "b")
        return ++st.bold, true;
    if (t == "/b")
        return st.bold = std::max(0, st.bold - 1), true;
    if (t == "i")
        return ++st.italic, true;
    if (t == "/i")
        return st.italic = std::max(0, st.italic - 1), true;
    if (t == "/color")
    {
        // A closing tag with nothing open is still accepted, so it disappears from the text.
        if (!st.colors.empty())
            st.colors.pop_back();
        return true;
    }
    if (t == "/size")
    {
        if (!st.sizes.empty())
            st.sizes.pop_back();
        return true;
    }
    if (t.rfind("color=", 0) == 0)
    {
        auto c = TagColor(tag.substr(6));
        if (!c)
            return false;
        st.colors.push_back(*c);
        return true;
    }
    if (t.rfind("size=", 0) == 0)
    {
        std::string v(tag.substr(5));
        char* end = nullptr;
        float n = std::strtof(v.c_str(), &end);
        // Written as !(n > 0) to refuse NaN as well. strtof stops at the first character it cannot
        // use, so "20px" counts as 20. A refused tag stays visible as text.
        if (end == v.c_str() || !(n > 0) || n > 1000)
            return false;
        st.sizes.push_back(n);
        return true;
    }
    return false;
}

bool IsCjk(char32_t c)
{
    // Lines may break beside these characters without a space. Hangul syllables lie outside the
    // ranges, so Korean text wraps at spaces.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line.
bool NoBreakBefore(char32_t c)
{
    // ASCII marks are listed too, since they may directly follow a Chinese character. A forced
    // break inside an overlong run can still put one first.
    switch (c)
    {
    // clang-format off
    case U'，': case U'。': case U'！': case U'？': case U'、': case U'；': case U'：': case U'）': case U'」':
    case U'』': case U'”': case U'’': case U'…': case ',': case '.': case '!': case '?': case ';': case ':': case ')':
        return true;
    default:
        return false;
        // clang-format on
    }
}
} // namespace

// Everything a layout depends on besides the rectangle and the pixel scale.
struct TextParams
{
    std::string text;
    int fontSize = 0;
    bool bold = false, rich = false;
    TextAnchor alignment{};
    HorizontalWrapMode wrap{};
    VerticalWrapMode vertical{};
    float lineSpacing = 0;
    Color color;
    bool bestFit = false;
    int minSize = 0;
    // Same relies on this comparison, so a new field that affects layout takes part once it is
    // added here. The tint is absent because it is applied while drawing.
    bool operator==(const TextParams&) const = default;
};

struct Text::Layout
{
    // What the cached layout was made for.
    TextParams params;
    float width = -1, height = -1, sx = 0, sy = 0;
    bool valid = false;

    struct Draw
    {
        // Holding the page keeps the texture alive for as long as the cached glyphs point into it.
        std::shared_ptr<Texture> page;
        Vector2 uv0, uv1;
    };
    // glyphs and draws run in parallel: entry i of one belongs to entry i of the other.
    std::vector<Glyph> glyphs;
    std::vector<Draw> draws;
    int lines = 0;
    int fittedSize = 0;
    float textWidth = 0, textHeight = 0; // pixels

    // From here on the arrays share the character index. MeasureChars sizes the other four to
    // match chars.
    std::vector<RichChar> chars;
    std::vector<float> advances;
    std::vector<int> faces;
    std::vector<int> sizes;
    std::vector<float> stretch;
};

Text::Text() : m_Layout(std::make_unique<Layout>()) {}
// Defined here because destroying the unique_ptr needs the complete Layout type.
Text::~Text() = default;

void Text::Visit(FieldVisitor& v)
{
    Graphic::Visit(v);
    SKY_FIELD_NAMED(v, "key", m_Key);
    SKY_FIELD_NAMED(v, "text", m_Text);
    SKY_FIELD_NAMED(v, "fontSize", m_FontSize);
    SKY_FIELD_NAMED(v, "bold", m_Bold);
    SKY_FIELD_NAMED(v, "alignment", m_Alignment);
    SKY_FIELD_NAMED(v, "richText", m_RichText);
    SKY_FIELD_NAMED(v, "horizontalOverflow", m_HorizontalOverflow);
    SKY_FIELD_NAMED(v, "verticalOverflow", m_VerticalOverflow);
    SKY_FIELD_NAMED(v, "lineSpacing", m_LineSpacing);
    SKY_FIELD_NAMED(v, "resizeTextForBestFit", m_BestFit);
    SKY_FIELD_NAMED(v, "resizeTextMinSize", m_MinSize);
    if (v.Writes())
    {
        // A size of at least 1 also keeps the later divisions by fontSize valid.
        m_FontSize = std::clamp(m_FontSize, 1, 1000);
        m_MinSize = std::clamp(m_MinSize, 1, 1000);
        // A label that names a key shows the text table's text for it.
        m_KeyGeneration = 0;
        RefreshKey();
        Invalidate();
    }
}

void Text::Invalidate() { m_Layout->valid = false; }
void Text::SetText(std::string text)
{
    // With the key left in place, the next RefreshKey could overwrite the new text. No
    // invalidation is needed, as the next layout compares the text itself.
    m_Key.clear();
    m_Text = std::move(text);
}
void Text::SetKey(std::string key)
{
    m_Key = std::move(key);
    m_KeyGeneration = 0;
    RefreshKey();
}
// Fetches the text again when the table's generation differs from the one last seen. Params calls
// this, so a changed table shows up at the next layout. Setting m_KeyGeneration to 0 forces a
// fetch as long as the table's own generation is not 0.
void Text::RefreshKey() const
{
    if (m_Key.empty() || m_KeyGeneration == Texts::Generation())
        return;
    m_Text = Texts::Get(m_Key);
    m_KeyGeneration = Texts::Generation();
}
void Text::SetFontSize(int size) { m_FontSize = std::clamp(size, 1, 1000); }
void Text::SetBold(bool on) { m_Bold = on; }
void Text::SetAlignment(TextAnchor a) { m_Alignment = a; }
void Text::SetRichText(bool on) { m_RichText = on; }
void Text::SetHorizontalOverflow(HorizontalWrapMode m) { m_HorizontalOverflow = m; }
void Text::SetVerticalOverflow(VerticalWrapMode m) { m_VerticalOverflow = m; }
void Text::SetLineSpacing(float s) { m_LineSpacing = s; }
void Text::SetBestFit(bool on, int minSize)
{
    m_BestFit = on;
    m_MinSize = std::clamp(minSize, 1, 1000);
}
// Reports the size of the last layout built, or the set size before there is one.
int Text::fittedFontSize() const { return m_Layout->fittedSize > 0 ? m_Layout->fittedSize : m_FontSize; }

namespace
{
// A line of the layout: characters [start, end) and their width in pixels (trailing spaces
// left out).
struct Line
{
    // The newline itself belongs to no line. Trailing spaces stay in the range though the width
    // leaves them out.
    size_t start, end;
    float width;
};

// Step 1: the characters with their style, tags taken out.
void ParseChars(Text::Layout& L, const TextParams& p)
{
    auto& chars = L.chars;
    chars.clear();
    Style st;
    const std::string& text = p.text;
    for (size_t i = 0; i < text.size();)
    {
        if (p.rich && text[i] == '<')
        {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // A second '<' before the '>' means the first one is plain text: in "a < b <i>c</i>"
            // the first '<' is kept and <i> still works.
            if (close != std::string::npos && (reopen == std::string::npos || reopen > close) &&
                ApplyTag(std::string_view(text).substr(i + 1, close - i - 1), st))
            {
                i = close + 1;
                continue;
            }
        }
        char32_t cp = DecodeUtf8(text, i);
        // Dropping '\r' makes a "\r\n" pair count as one line break.
        if (cp == '\r')
            continue;
        Color c = p.color;
        // The label's alpha still applies to tagged colours: 0.5 in the tag and 0.5 on the label
        // give 0.25, so fading the label fades all its text.
        if (!st.colors.empty())
            c = st.colors.back().WithAlpha(st.colors.back().a * p.color.a);
        float size = st.sizes.empty() ? static_cast<float>(p.fontSize) : st.sizes.back();
        chars.push_back({cp == '\t' ? U' ' : cp, c, p.bold || st.bold > 0, size});
    }
}

// Step 2: faces, raster sizes and advances, with every size multiplied by `scale` (best fit).
// Glyphs are rasterised at the size they cover on screen; only beyond kMaxRasterSize are they
// stretched.
void MeasureChars(Text::Layout& L, float scale, float sy)
{
    const auto& chars = L.chars;
    size_t n = chars.size();
    L.advances.assign(n, 0.0f);
    L.faces.assign(n, -1);
    L.sizes.assign(n, 1);
    L.stretch.assign(n, 1.0f);
    for (size_t i = 0; i < n; ++i)
    {
        float px = chars[i].size * scale * sy;
        // Glyphs come in whole pixel sizes. For 512 pixels raster is 256 and stretch 2, while 20.4
        // becomes 20 with no stretch.
        int raster = std::clamp(static_cast<int>(std::lround(px)), 1, kMaxRasterSize);
        L.sizes[i] = raster;
        L.stretch[i] = px > kMaxRasterSize ? px / raster : 1.0f;
        // A newline keeps face -1 and advance 0 from the fill above, so it takes no room and draws
        // nothing.
        if (chars[i].cp == '\n')
            continue;
        int face = Fonts::FaceFor(chars[i].cp, chars[i].bold);
        L.faces[i] = face;
        if (face < 0)
            continue;
        float adv = FontCache::Glyph(face, chars[i].cp, raster).advance * L.stretch[i];
        // A kerning pair is looked up in one face at one size, so both neighbours must share them.
        // The loop order guarantees that the previous entries are already set.
        if (i > 0 && L.faces[i - 1] == face && L.sizes[i - 1] == raster)
            adv += FontCache::Kerning(face, chars[i - 1].cp, chars[i].cp, raster) * L.stretch[i];
        L.advances[i] = adv;
    }
}

// Step 3: line breaking at `limit` pixels, at spaces and around Chinese characters, from the
// advances given (those of the layout, or scaled ones while trying sizes). A word wider than
// the limit is broken where it must be; `brokeWord` (may be null) says whether that happened.
std::vector<Line> BreakLines(const std::vector<RichChar>& chars, const std::vector<float>& advances, float limit,
                             bool* brokeWord = nullptr)
{
    if (brokeWord)
        *brokeWord = false;
    std::vector<Line> lines;
    size_t n = chars.size();
    // Leaving out trailing spaces keeps centred and right-aligned lines from shifting sideways.
    auto measure = [&](size_t a, size_t b) {
        while (b > a && chars[b - 1].cp == ' ')
            --b;
        float w = 0;
        for (size_t k = a; k < b; ++k)
            w += advances[k];
        return w;
    };
    size_t start = 0;
    size_t lastBreak = 0; // a line may end before this index (0: no chance yet)
    float x = 0;
    for (size_t i = 0; i < n; ++i)
    {
        char32_t cp = chars[i].cp;
        if (cp == '\n')
        {
            // "a\n" therefore gives two lines, the second one empty.
            lines.push_back({start, i, measure(start, i)});
            start = i + 1;
            lastBreak = 0;
            x = 0;
            continue;
        }
        // A space never starts a new line itself, so it may run past the limit; the next character
        // then does the breaking.
        if (cp == ' ')
        {
            x += advances[i];
            lastBreak = i + 1;
            continue;
        }
        if (IsCjk(cp) && i > start && !NoBreakBefore(cp))
            lastBreak = i;
        // Requiring i > start leaves at least one character on each line broken here, even when
        // the limit is narrower than a glyph.
        if (x + advances[i] > limit && i > start)
        {
            if (lastBreak <= start && brokeWord)
                *brokeWord = true;
            // Take "ab cd" at 10 pixels a character and a limit of 45. At 'd' x is 40 and
            // lastBreak is 3, so the first line is [0, 3) with width 20, and the next one starts
            // at 'c' with x = 10.
            size_t end = lastBreak > start ? lastBreak : i;
            lines.push_back({start, end, measure(start, end)});
            start = end;
            while (start < i && chars[start].cp == ' ')
                ++start;
            // lastBreak was the latest chance, so none remains among the characters carried over.
            lastBreak = 0;
            x = 0;
            for (size_t k = start; k < i; ++k)
                x += advances[k];
        }
        x += advances[i];
        // Also allows a break after the character, so a Latin word behind it can move down whole.
        if (IsCjk(cp) && i + 1 < n && !NoBreakBefore(chars[i + 1].cp))
            lastBreak = i + 1;
    }
    // Added even when nothing is left, so there is at least one line.
    lines.push_back({start, n, measure(start, n)});
    return lines;
}

// Best fit: the largest whole font size from p.fontSize down to p.minSize at which the text,
// wrapped as set, fits the rectangle (boxW x boxH pixels) without breaking a word in two (when
// even the smallest size would have to, the smallest size that fits otherwise). Tried on the
// advances measured at the full size, scaled, so trying sizes rasterises nothing; a small
// margin covers hinting.
int FitSize(Text::Layout& L, const TextParams& p, float boxW, float boxH, float sy)
{
    MeasureChars(L, 1.0f, sy);
    int lo = std::min(p.minSize, p.fontSize), hi = p.fontSize;
    std::vector<float> scaled(L.advances.size());
    bool wholeWords = true;
    // Reads wholeWords by reference, so clearing it below relaxes every later try.
    auto fits = [&](int size) {
        float k = static_cast<float>(size) / static_cast<float>(p.fontSize);
        // For size 15 out of 30, k is 0.5 and an advance of 10 counts as 5.15.
        for (size_t i = 0; i < scaled.size(); ++i)
            scaled[i] = L.advances[i] * k * 1.03f;
        float limit = p.wrap == HorizontalWrapMode::Wrap ? boxW + 0.5f : 1e30f;
        bool broke = false;
        std::vector<Line> lines = BreakLines(L.chars, scaled, limit, &broke);
        if (broke && wholeWords)
            return false;
        float total = 0;
        for (size_t li = 0; li < lines.size(); ++li)
        {
            float h = 0;
            for (size_t c = lines[li].start; c < lines[li].end; ++c)
                h = std::max(h, Fonts::LineHeight(L.chars[c].size * k * sy));
            if (h == 0)
                h = Fonts::LineHeight(static_cast<float>(size) * sy);
            // Line spacing applies between lines but not after the last: three lines of 20 at
            // spacing 1.5 need 30 + 30 + 20 = 80.
            total += li + 1 < lines.size() ? h * p.lineSpacing : h;
            // Decides when wrapping is off, or when a single character is wider than the box.
            if (lines[li].width > boxW + 0.5f)
                return false;
        }
        return total <= boxH + 0.5f;
    };
    if (fits(hi))
        return hi;
    // A word that does not fit even at the smallest size is broken after all.
    if (!fits(lo))
        wholeWords = false;
    // Binary search, relying on a larger size never fitting better than a smaller one. Rounding
    // mid up ensures progress: with 10 and 11 it tries 11. If nothing fits, lo is returned.
    while (lo < hi)
    {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Steps 4 and 5: line heights from the largest size on each line, then the glyphs placed in
// the rectangle. Text taller than its rectangle starts at the top whatever the alignment, so
// the first line is never pushed out above it.
void EmitGlyphs(Text::Layout& L, const std::vector<Line>& lines, const TextParams& p, float boxW, float boxH, float sy)
{
    const auto& chars = L.chars;
    std::vector<float> ascents(lines.size()), heights(lines.size());
    float total = 0;
    for (size_t li = 0; li < lines.size(); ++li)
    {
        float asc = 0, h = 0;
        for (size_t k = lines[li].start; k < lines[li].end; ++k)
        {
            // Raster size times stretch gives screen pixels, the same units as the advances.
            asc = std::max(asc, FontCache::Ascent(L.sizes[k]) * L.stretch[k]);
            h = std::max(h, Fonts::LineHeight(static_cast<float>(L.sizes[k])) * L.stretch[k]);
        }
        if (h == 0)
        {
            // An empty line has no characters to measure and takes the fitted size, so Build must
            // set fittedSize beforehand.
            int raster = std::clamp(static_cast<int>(std::lround(L.fittedSize * sy)), 1, kMaxRasterSize);
            asc = FontCache::Ascent(raster);
            h = Fonts::LineHeight(static_cast<float>(raster));
        }
        ascents[li] = asc;
        heights[li] = h;
        total += li + 1 < lines.size() ? h * p.lineSpacing : h;
    }
    size_t shown = lines.size();
    if (p.vertical == VerticalWrapMode::Truncate)
    {
        float y = 0, box = boxH + 0.5f;
        // Only whole lines are kept. In a box of 50, lines of 20 at spacing 1 end at 20, 40 and
        // 60, so two are shown; none are if the first is too tall.
        for (shown = 0; shown < lines.size(); ++shown)
        {
            if (y + heights[shown] > box)
                break;
            y += heights[shown] * p.lineSpacing;
        }
        // Measured again so that the alignment centres what is shown, not what was cut.
        total = 0;
        for (size_t li = 0; li < shown; ++li)
            total += li + 1 < shown ? heights[li] * p.lineSpacing : heights[li];
    }

    // The anchors count row by row, three to a row: value 5 gives column 2 and row 1,
    // right-aligned in the middle.
    int col = static_cast<int>(p.alignment) % 3, row = static_cast<int>(p.alignment) / 3;
    float top = row == 0 ? 0.0f : row == 1 ? (boxH - total) * 0.5f : boxH - total;
    top = std::round(std::max(top, 0.0f));
    float widest = 0;
    for (size_t li = 0; li < shown; ++li)
    {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        // Unlike top, this may go negative, so a centred line wider than the box sticks out
        // equally on both sides.
        float pen = col == 0 ? 0.0f : col == 1 ? (boxW - line.width) * 0.5f : boxW - line.width;
        pen = std::round(pen);
        float baseline = std::round(top + ascents[li]);
        for (size_t k = line.start; k < line.end; ++k)
        {
            int face = L.faces[k];
            if (face >= 0)
            {
                const FontCache::GlyphImage& g = FontCache::Glyph(face, chars[k].cp, L.sizes[k]);
                if (g.page)
                {
                    float s = L.stretch[k];
                    // Only the drawn position is rounded; pen keeps its fraction, so rounding
                    // errors do not add up along the line.
                    Rect r{std::round(pen) + g.x0 * s, baseline + g.y0 * s, g.width * s, g.height * s};
                    // Both lists grow together here, because drawing indexes them with the same i.
                    L.glyphs.push_back({chars[k].cp, face, r, chars[k].color, static_cast<int>(li)});
                    L.draws.push_back({g.page, g.uv0, g.uv1});
                }
            }
            pen += L.advances[k];
        }
        top += heights[li] * p.lineSpacing;
    }
    L.lines = static_cast<int>(shown);
    L.textWidth = widest;
    L.textHeight = total;
}

bool Same(const Text::Layout& L, const TextParams& p, float width, float height, float sx, float sy)
{
    return L.valid && L.width == width && L.height == height && L.sx == sx && L.sy == sy && L.params == p;
}

// Lays the text out for a rectangle of width x height canvas units shown at sx, sy pixels per
// unit. Positions are pixels from the rectangle's top-left corner, y down.
void Build(Text::Layout& L, const TextParams& p, float width, float height, float sx, float sy)
{
    L.params = p;
    L.width = width;
    L.height = height;
    L.sx = sx;
    L.sy = sy;
    // Set before the early return, so empty text is cached as well and not built again each time.
    L.valid = true;
    L.glyphs.clear();
    L.draws.clear();
    L.lines = 0;
    L.fittedSize = p.fontSize;
    L.textWidth = L.textHeight = 0;

    ParseChars(L, p);
    if (L.chars.empty() || sx <= 0 || sy <= 0)
        return;
    float boxW = width * sx, boxH = height * sy;
    if (p.bestFit && width > 0 && height > 0)
        L.fittedSize = FitSize(L, p, boxW, boxH, sy);
    // FitSize leaves advances for the full size behind, so they must be measured again at the
    // chosen one.
    MeasureChars(L, static_cast<float>(L.fittedSize) / static_cast<float>(p.fontSize), sy);
    // Half a pixel of slack absorbs rounding. Without wrapping the limit is out of reach, and only
    // newlines break lines.
    float limit = p.wrap == HorizontalWrapMode::Wrap ? boxW + 0.5f : 1e30f;
    std::vector<Line> lines = BreakLines(L.chars, L.advances, limit);
    EmitGlyphs(L, lines, p, boxW, boxH, sy);
}
} // namespace

TextParams Text::Params() const
{
    // Must come before m_Text is copied below, or the layout would use the old table's text.
    RefreshKey();
    // Filled by position, so the order has to follow the declaration of TextParams.
    return {m_Text,        m_FontSize, m_Bold,    m_RichText, m_Alignment, m_HorizontalOverflow, m_VerticalOverflow,
            m_LineSpacing, m_Color,    m_BestFit, m_MinSize};
}

void Text::Populate(UiDrawContext& ctx)
{
    // The lengths of the transformed axes give pixels per unit, so turning the label does not
    // change its scale.
    float sx = ctx.toScreen.x.Magnitude(), sy = ctx.toScreen.y.Magnitude();
    Layout& L = *m_Layout;
    TextParams p = Params();
    if (!Same(L, p, ctx.rect.width, ctx.rect.height, sx, sy))
        Build(L, p, ctx.rect.width, ctx.rect.height, sx, sy);
    if (L.glyphs.empty())
        return;
    // The rectangle has y pointing up and the layout y pointing down from the top edge, hence y +
    // height.
    Vector2 topLeft(ctx.rect.x, ctx.rect.y + ctx.rect.height);
    if (ctx.toScreen.AxisAligned())
    {
        // Whole pixels, so every glyph lands on the pixel grid it was rasterised for.
        Vector2 o = ctx.ToWindow(topLeft);
        o = {std::round(o.x), std::round(o.y)};
        for (size_t i = 0; i < L.glyphs.size(); ++i)
        {
            const Glyph& g = L.glyphs[i];
            Rect r{o.x + g.pixels.x, o.y + g.pixels.y, g.pixels.width, g.pixels.height};
            // Glyph rectangles are already in window pixels at this scale and need only the
            // offset.
            ctx.WindowQuad(r, L.draws[i].uv0, L.draws[i].uv1, g.color * m_Tint, L.draws[i].page, true);
        }
        return;
    }
    for (size_t i = 0; i < L.glyphs.size(); ++i)
    {
        const Glyph& g = L.glyphs[i];
        // A turned label goes through the transform, so pixels become canvas units again and y is
        // flipped. With sy = 2, a glyph at y 10 with height 20 spans 5 to 15 units below the top.
        Vector2 mn(topLeft.x + g.pixels.x / sx, topLeft.y - (g.pixels.y + g.pixels.height) / sy);
        Vector2 mx(topLeft.x + (g.pixels.x + g.pixels.width) / sx, topLeft.y - g.pixels.y / sy);
        ctx.Quad(mn, mx, L.draws[i].uv0, L.draws[i].uv1, g.color * m_Tint, L.draws[i].page, true);
    }
}

void Text::UpdateLayout() const
{
    // Brings the cache up to date without drawing. Off a canvas the scale is 1 and the rectangle
    // comes from the RectTransform, if there is one.
    UiFrame f = UiLayout::FrameOf(gameObject());
    float sx = f.onCanvas ? f.toScreen.x.Magnitude() : 1.0f, sy = f.onCanvas ? f.toScreen.y.Magnitude() : 1.0f;
    Rect r = f.onCanvas ? f.rect : Rect{};
    if (!f.onCanvas)
        if (RectTransform* rt = GetComponent<RectTransform>())
            r = rt->rect();
    Layout& L = *m_Layout;
    TextParams p = Params();
    if (!Same(L, p, r.width, r.height, sx, sy))
        Build(L, p, r.width, r.height, sx, sy);
}

// Returns the last layout as it stands; call UpdateLayout first for current values. The next build
// refills this same vector.
const std::vector<Text::Glyph>& Text::glyphs() const { return m_Layout->glyphs; }
int Text::lineCount() const { return m_Layout->lines; }

float Text::preferredWidth() const
{
    UiFrame f = UiLayout::FrameOf(gameObject());
    float sx = f.onCanvas ? f.toScreen.x.Magnitude() : 1.0f, sy = f.onCanvas ? f.toScreen.y.Magnitude() : 1.0f;
    Layout scratch;
    TextParams p = Params();
    p.wrap = HorizontalWrapMode::Overflow;
    p.vertical = VerticalWrapMode::Overflow;
    p.bestFit = false;
    // A box of zero size does no harm here, since wrapping, truncation and best fit are all off.
    Build(scratch, p, 0, 0, sx, sy);
    return scratch.textWidth / sx;
}

float Text::preferredHeight() const
{
    UiFrame f = UiLayout::FrameOf(gameObject());
    float sx = f.onCanvas ? f.toScreen.x.Magnitude() : 1.0f, sy = f.onCanvas ? f.toScreen.y.Magnitude() : 1.0f;
    Layout scratch;
    TextParams p = Params();
    p.vertical = VerticalWrapMode::Overflow;
    p.bestFit = false;
    // Keeps the wrap mode and the present width, so the answer holds for that width only.
    Build(scratch, p, f.rect.width, 0, sx, sy);
    return scratch.textHeight / sy;
}
} // namespace sky
