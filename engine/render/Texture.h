#pragma once
// Textures: RGBA8 pixels (or one byte a pixel for a coverage mask: the glyph atlases) kept on
// the CPU side and uploaded to the GPU by the renderer when first drawn or after a change
// (Version() moves). Shared through std::shared_ptr; the
// renderer keeps only a weak link to its GPU copy, so dropping the last pointer frees both.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace sky
{
class Texture
{
public:
    enum class Filter
    {
        Nearest,
        Linear
    };
    enum class Wrap
    {
        Clamp,
        Repeat
    };
    enum class Format
    {
        Rgba8, // four bytes a pixel: r, g, b, a
        Mask8  // one byte a pixel, sampled as red: drawn only as an alpha-only mask (glyphs)
    };

    Texture(int width, int height, Color fill = Color::Clear(), Format format = Format::Rgba8);
    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear())
    {
        return std::make_shared<Texture>(width, height, fill);
    }
    // A mask of `width` x `height` bytes, all 0.
    static std::shared_ptr<Texture> CreateMask(int width, int height)
    {
        return std::make_shared<Texture>(width, height, Color::Clear(), Format::Mask8);
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Format format() const { return m_Format; }
    // Bytes a pixel: 4, or 1 for a mask.
    int Channels() const { return m_Format == Format::Mask8 ? 1 : 4; }
    // Rows from the top; four bytes (r, g, b, a) per pixel, one for a mask.
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    std::vector<uint8_t>& EditPixels()
    {
        ++m_Version;
        return m_Pixels;
    }
    // A mask keeps the alpha; it reads back as white with that alpha.
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    uint32_t Version() const { return m_Version; }
    void Touch() { ++m_Version; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;
    std::string name;

private:
    int m_Width, m_Height;
    Format m_Format;
    std::vector<uint8_t> m_Pixels;
    uint32_t m_Version = 1;
};
} // namespace sky
