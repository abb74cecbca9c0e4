/*
 * Picks a face for each character, rasterises glyphs with stb_truetype and packs them into shared
 * atlas pages. FaceFor chooses the face, then Glyph looks in the cache and, on a miss, measures
 * the glyph, has Pack reserve a place and copies the coverage bytes there. Faces, cached choices,
 * glyphs and pages all sit in the one State returned by S(). Code that reads a face's info first
 * checks its ok flag or calls LoadFace, because a face may have failed to load.
 */
#include "engine/ui/Font.h"
#include "engine/core/ContentRoot.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/detail/FontCache.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sky
{
namespace
{
struct FaceData
{
    // stb_truetype keeps a pointer into this buffer instead of copying it, so the bytes must stay
    // unchanged for as long as info is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
    // Set before the first attempt, so a missing or broken file is read and logged once and not
    // again for each character.
    bool tried = false;
    // In font units, to be multiplied by a scale; descent is normally negative, being below the
    // baseline.
    int ascent = 0, descent = 0, lineGap = 0;
};

struct FileSpec
{
    const char* file;
    const char* systemPath;
    const char* name;
};
const FileSpec kFiles[Fonts::kFaceCount] = {
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
    {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans Bold"},
    {"wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei"},
};

struct Page
{
    std::shared_ptr<Texture> texture;
    // Top left of the next free place, and the tallest glyph in the current row. Starting at 1
    // leaves an empty pixel along the page's edge.
    int x = 1, y = 1, rowHeight = 0;
};

struct State
{
    FaceData faces[Fonts::kFaceCount];
    std::string errors;
    std::unordered_map<uint64_t, int> faceFor;
    // Glyph() hands out references to these values. They survive later insertions because
    // unordered_map does not move its elements when it rehashes.
    std::unordered_map<uint64_t, FontCache::GlyphImage> glyphs;
    std::vector<Page> pages; // every pixel size shares them
    int pageCount = 0;
};

State& S()
{
    static State s;
    return s;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out)
{
    // Opened at the end so that tellg gives the file's size.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return false;
    std::streamoff size = f.tellg();
    if (size <= 0)
        return false;
    out.resize(static_cast<size_t>(size));
    f.seekg(0);
    return static_cast<bool>(f.read(reinterpret_cast<char*>(out.data()), size));
}

// Each face is read when first needed: the Chinese face (5 MB) only for text that has
// characters the Latin faces lack.
bool LoadFace(int i)
{
    State& s = S();
    FaceData& f = s.faces[i];
    if (f.tried)
        return f.ok;
    f.tried = true;
    {
        std::string local = ContentRoot::Path(std::string("fonts/") + kFiles[i].file);
        std::string used = local;
        if (!ReadFile(local, f.bytes))
        {
            used = kFiles[i].systemPath;
            if (!ReadFile(used, f.bytes))
            {
                Debug::LogError(std::string("UI fonts: ") + kFiles[i].name + ": neither " + local + " nor " + used +
                                " could be read. Text in this face is not drawn.");
                s.errors += std::string(kFiles[i].name) + ": neither " + local + " nor " + used + " could be read. ";
                return false;
            }
        }
        // A .ttc file holds several fonts; this finds where the first one starts. For a plain .ttf
        // it is 0, and it is negative when the bytes are not a font.
        int offset = stbtt_GetFontOffsetForIndex(f.bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f.info, f.bytes.data(), offset))
        {
            Debug::LogError(std::string("UI fonts: ") + kFiles[i].name + ": " + used +
                            " is not a font file stb_truetype can read. Text in this face is not drawn.");
            s.errors += std::string(kFiles[i].name) + ": " + used + " is not a font file stb_truetype can read. ";
            f.bytes.clear();
            return false;
        }
        stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
        f.ok = true;
    }
    return true;
}

// The Latin faces, which nearly every text needs.
void Load()
{
    LoadFace(Fonts::kRegular);
    LoadFace(Fonts::kBold);
}

// The face for metrics: the regular one, or the Chinese one without it.
const FaceData& MetricsFace()
{
    // With neither face loaded this still returns the regular one, its ok false, so callers test
    // ok and fall back to a fixed proportion of the pixel size.
    return S().faces[LoadFace(Fonts::kRegular) || !LoadFace(Fonts::kCjk) ? Fonts::kRegular : Fonts::kCjk];
}

float ScaleOf(const FaceData& f, int pixelSize)
{
    return stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
}

// Where the next glyph goes; a new page when the current one is full. Every size shares the
// pages: a page per size held a few dozen glyphs each and was mostly empty.
FontCache::GlyphImage Pack(int w, int h)
{
    State& s = S();
    std::vector<Page>& pages = s.pages;
    const int pad = 1;
    auto fits = [&](Page& p) {
        int size = p.texture->Width();
        // Not a pure test: it moves the page's position to a new row when the glyph does not fit
        // across. On a 512 page at x 500, y 1 with a row height of 18, a glyph 20 wide would need
        // 521, so it goes to x 1, y 20.
        if (p.x + w + pad > size)
        {
            p.x = pad;
            p.y += p.rowHeight + pad;
            p.rowHeight = 0;
        }
        return p.y + h + pad <= p.texture->Height() && p.x + w + pad <= size;
    };
    if (pages.empty() || !fits(pages.back()))
    {
        int size = 512;
        // The page doubles until the padded glyph takes at most a quarter of its side, or it
        // reaches 2048. A glyph 200 wide needs 808, which makes a 1024 page.
        while (size < 2048 && (size < (w + 2 * pad) * 4 || size < (h + 2 * pad) * 4))
            size *= 2;
        Page p;
        p.texture = Texture::CreateMask(size, size);
        p.texture->name = "glyphs #" + std::to_string(pages.size());
        pages.push_back(p);
        ++s.pageCount;
        fits(pages.back());
    }
    Page& p = pages.back();
    FontCache::GlyphImage g;
    g.page = p.texture;
    float size = static_cast<float>(p.texture->Width());
    g.uv0 = {p.x / size, p.y / size};
    g.uv1 = {(p.x + w) / size, (p.y + h) / size};
    g.width = w;
    g.height = h;
    p.x += w + pad;
    p.rowHeight = std::max(p.rowHeight, h);
    return g;
}
} // namespace

namespace Fonts
{
int FaceFor(char32_t cp, bool bold)
{
    Load();
    State& s = S();
    // The weight sits above the 32 bits of the character, so regular and bold choices are cached
    // apart.
    uint64_t key = (static_cast<uint64_t>(bold) << 32) | cp;
    auto it = s.faceFor.find(key);
    if (it != s.faceFor.end())
        return it->second;
    int primary = bold && s.faces[kBold].ok ? kBold : kRegular;
    int face = -1;
    // Glyph index 0 means the face lacks the character. Spaces that no face maps still get a
    // loaded face further down, so they are not reported as undrawable.
    if (s.faces[primary].ok && stbtt_FindGlyphIndex(&s.faces[primary].info, static_cast<int>(cp)) != 0)
        face = primary;
    else if (LoadFace(kCjk) && stbtt_FindGlyphIndex(&s.faces[kCjk].info, static_cast<int>(cp)) != 0)
        face = kCjk;
    else if (cp == ' ' || cp == '\t' || cp == 0x3000)
        face = s.faces[primary].ok ? primary : (LoadFace(kCjk) ? kCjk : -1);
    // A result of -1 is cached too, so an unknown character is searched for only once per weight.
    s.faceFor.emplace(key, face);
    return face;
}

const char* FaceName(int face) { return face >= 0 && face < kFaceCount ? kFiles[face].name : "none"; }

bool FaceAvailable(int face) { return face >= 0 && face < kFaceCount && LoadFace(face); }

std::string LoadErrors()
{
    for (int i = 0; i < kFaceCount; ++i)
        LoadFace(i);
    return S().errors;
}

float LineHeight(float pixelSize)
{
    const FaceData& f = MetricsFace();
    if (!f.ok)
        return pixelSize * 1.2f;
    float k = stbtt_ScaleForMappingEmToPixels(&f.info, pixelSize);
    // Subtracting the negative descent adds the part below the baseline: 1900, -480 and gap 0 in a
    // 2048-unit em give about 18.6 at 16 pixels.
    return (f.ascent - f.descent + f.lineGap) * k;
}

int AtlasPageCount() { return S().pageCount; }
} // namespace Fonts

namespace FontCache
{
const GlyphImage& Glyph(int face, char32_t cp, int pixelSize)
{
    State& s = S();
    static const GlyphImage kNone;
    if (face < 0 || face >= Fonts::kFaceCount || !LoadFace(face))
        return kNone;
    // Character in the low 32 bits, face from bit 32 and size from bit 40, so the three cannot
    // overlap.
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 40) | (static_cast<uint64_t>(face) << 32) | cp;
    auto it = s.glyphs.find(key);
    if (it != s.glyphs.end())
        return it->second;

    const FaceData& f = s.faces[face];
    float scale = ScaleOf(f, pixelSize);
    int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &lsb);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in pixels from the pen position on the baseline with y downwards, so y0 is
    // negative for a glyph that rises above it.
    stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    GlyphImage g;
    int w = x1 - x0, h = y1 - y0;
    // A blank glyph such as a space takes no atlas room, but is still cached below for its
    // advance.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&f.info, glyph))
    {
        g = Pack(w, h);
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&f.info, bitmap.data(), w, h, w, scale, scale, glyph);
        int size = g.page->Width();
        // Turns the texture coordinates back into the whole pixel where Pack placed the glyph: 37
        // / 512 times 512 is 37 again.
        int px = static_cast<int>(std::lround(g.uv0.x * size)), py = static_cast<int>(std::lround(g.uv0.y * size));
        std::vector<uint8_t>& pixels = g.page->EditPixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(py + y) * size + px + x] = bitmap[static_cast<size_t>(y) * w + x];
    }
    // Set after packing, since Pack's result replaces the whole of g.
    g.x0 = x0;
    g.y0 = y0;
    g.advance = advance * scale;
    return s.glyphs.emplace(key, std::move(g)).first->second;
}

float Kerning(int face, char32_t a, char32_t b, int pixelSize)
{
    State& s = S();
    if (face < 0 || face >= Fonts::kFaceCount || !s.faces[face].ok)
        return 0;
    const FaceData& f = s.faces[face];
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * ScaleOf(f, pixelSize);
}

float Ascent(int pixelSize)
{
    const FaceData& f = MetricsFace();
    return f.ok ? f.ascent * ScaleOf(f, pixelSize) : pixelSize * 0.9f;
}

float Descent(int pixelSize)
{
    const FaceData& f = MetricsFace();
    return f.ok ? f.descent * ScaleOf(f, pixelSize) : -pixelSize * 0.25f;
}
} // namespace FontCache
} // namespace sky
