#pragma once
// Text: a label drawn in its RectTransform.
//
// Rich text (on by default) understands <color=#RRGGBB>...</color> (also #RGB, #RRGGBBAA,
// colour names, and the hex digits without '#'), <b>...</b>, <i>...</i> (drawn upright) and
// <size=N>...</size> (N in canvas units); anything else that looks like a tag is shown as
// typed. Lines break at spaces, and anywhere between Chinese characters, when wrapping is on;
// "\n" always breaks. Text taller than its rectangle starts at the rectangle's top, so its
// first line always shows; best fit ("resizeTextForBestFit") shrinks it until it fits.
// Glyphs are rasterised at the size they cover on screen (font size times
// the canvas scale times any scale above), so text stays crisp at every window size.
// The laid-out glyphs are cached and rebuilt only when the text, its settings, the rectangle
// or the pixel scale change; glyphs() is transient (valid until the next layout).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"

namespace sky
{
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
SKY_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
               "LowerLeft", "LowerCenter", "LowerRight")

enum class HorizontalWrapMode
{
    Wrap,
    Overflow
};
SKY_ENUM_NAMES(HorizontalWrapMode, "Wrap", "Overflow")
enum class VerticalWrapMode
{
    Truncate, // lines that do not fit the rectangle's height are left out
    Overflow
};
SKY_ENUM_NAMES(VerticalWrapMode, "Truncate", "Overflow")

struct TextParams; // private to the UI library

class Text : public Graphic
{
public:
    SKY_COMPONENT(Text)
    Text();
    ~Text() override;
    void Visit(FieldVisitor& v) override;
    void Populate(UiDrawContext& ctx) override;

    // A label that names a key reads its text in the language in use.
    const std::string& text() const
    {
        RefreshKey();
        return m_Text;
    }
    // Code's own text (the label no longer follows a key).
    void SetText(std::string text);
    // The text-table key the label shows (content: "key"); setting one shows its text, and
    // the label follows a change of language.
    const std::string& key() const { return m_Key; }
    void SetKey(std::string key);
    int fontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    bool bold() const { return m_Bold; }
    void SetBold(bool on);
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a);
    bool richText() const { return m_RichText; }
    void SetRichText(bool on);
    HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    // Multiplies the font's line height.
    float lineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float s);

    // Best fit: the text is drawn at the largest size from fontSize down to minSize at which
    // it fits its rectangle (wrapped, when wrapping is on); below that it overflows.
    bool bestFit() const { return m_BestFit; }
    int bestFitMinSize() const { return m_MinSize; }
    void SetBestFit(bool on, int minSize);
    // The font size of the last layout (fontSize unless best fit shrank it).
    int fittedFontSize() const;

    // The size the text needs on one line per paragraph (no wrapping), in canvas units.
    float preferredWidth() const;
    // The height the text needs at the element's current width, in canvas units.
    float preferredHeight() const;

    struct Glyph
    {
        char32_t codepoint;
        int face;    // Fonts::Face
        Rect pixels; // on screen, in pixels from the rectangle's top-left corner, y down
        Color color; // before the element's alpha, tint and canvas groups
        int line;
    };
    // The glyphs of the last layout (a draw, or a call to UpdateLayout).
    const std::vector<Glyph>& glyphs() const;
    int lineCount() const;
    // Lays the text out now for the element's current rectangle and scale.
    void UpdateLayout() const;

    struct Layout; // private to the UI library

private:
    void Invalidate();
    TextParams Params() const;
    void RefreshKey() const;
    std::string m_Key;
    mutable std::string m_Text;
    mutable uint64_t m_KeyGeneration = 0;
    int m_FontSize = 32;
    bool m_Bold = false;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_RichText = true;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Overflow;
    float m_LineSpacing = 1.0f;
    bool m_BestFit = false;
    int m_MinSize = 10;
    std::unique_ptr<Layout> m_Layout;
};
} // namespace sky
