#pragma once
// Private to the UI library: rasterised glyphs and font metrics at a pixel size. Entries are
// made on first use and kept for the whole process (the atlas pages with them).

#include <memory>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace sky::FontCache
{
struct GlyphImage
{
    std::shared_ptr<Texture> page; // null for glyphs without pixels (spaces)
    Vector2 uv0, uv1;              // top-left and bottom-right in the page
    int x0 = 0, y0 = 0;            // offset of the bitmap from the pen position on the baseline (y down)
    int width = 0, height = 0;
    float advance = 0; // pixels
};

// The glyph of `codepoint` from `face` rasterised at `pixelSize` (em size in pixels).
const GlyphImage& Glyph(int face, char32_t codepoint, int pixelSize);
float Kerning(int face, char32_t left, char32_t right, int pixelSize);
// Of the Latin face, in pixels (descent is negative).
float Ascent(int pixelSize);
float Descent(int pixelSize);
} // namespace sky::FontCache
