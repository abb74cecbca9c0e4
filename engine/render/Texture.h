#pragma once
// Textures: RGBA8 pixels kept on the CPU side and uploaded to the GPU by the renderer when
// first drawn or after a change (Version() moves). Shared through std::shared_ptr; the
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

    Texture(int width, int height, Color fill = Color::Clear());
    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear())
    {
        return std::make_shared<Texture>(width, height, fill);
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Rows from the top; four bytes (r, g, b, a) per pixel.
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    std::vector<uint8_t>& EditPixels()
    {
        ++m_Version;
        return m_Pixels;
    }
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
    std::vector<uint8_t> m_Pixels;
    uint32_t m_Version = 1;
};
} // namespace sky
