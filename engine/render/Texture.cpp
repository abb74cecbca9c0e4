/*
 * Keeps an image as rows of bytes on the CPU, in a layout the format fixes at construction. Writes
 * and reads turn a position into an offset in one array, and a write that lands also moves the
 * version.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace sky
{
// Sizes below 1 become 1, so there is at least one pixel and GetPixel's clamp has a valid range.
Texture::Texture(int width, int height, Color fill, Format format)
    : m_Width(std::max(1, width)), m_Height(std::max(1, height)), m_Format(format)
{
    uint32_t v = fill.ToRGBA32();
    if (m_Format == Format::Mask8)
    {
        // The low byte of the packed colour is its alpha, the one channel a mask keeps.
        m_Pixels.assign(static_cast<size_t>(m_Width) * m_Height, static_cast<uint8_t>(v));
        return;
    }
    m_Pixels.resize(static_cast<size_t>(m_Width) * m_Height * 4);
    for (size_t i = 0; i < m_Pixels.size(); i += 4)
    {
        m_Pixels[i] = static_cast<uint8_t>(v >> 24);
        m_Pixels[i + 1] = static_cast<uint8_t>(v >> 16);
        m_Pixels[i + 2] = static_cast<uint8_t>(v >> 8);
        m_Pixels[i + 3] = static_cast<uint8_t>(v);
    }
}

void Texture::SetPixel(int x, int y, Color c)
{
    // A write outside the image is dropped and leaves the version as it was.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    uint32_t v = c.ToRGBA32();
    if (m_Format == Format::Mask8)
    {
        m_Pixels[static_cast<size_t>(y) * m_Width + x] = static_cast<uint8_t>(v);
        ++m_Version;
        return;
    }
    size_t i = (static_cast<size_t>(y) * m_Width + x) * 4;
    m_Pixels[i] = static_cast<uint8_t>(v >> 24);
    m_Pixels[i + 1] = static_cast<uint8_t>(v >> 16);
    m_Pixels[i + 2] = static_cast<uint8_t>(v >> 8);
    m_Pixels[i + 3] = static_cast<uint8_t>(v);
    ++m_Version;
}

Color Texture::GetPixel(int x, int y) const
{
    // A read outside takes the nearest edge pixel: x = -3 reads column 0.
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    if (m_Format == Format::Mask8)
        return Color::FromBytes(255, 255, 255, m_Pixels[static_cast<size_t>(y) * m_Width + x]);
    size_t i = (static_cast<size_t>(y) * m_Width + x) * 4;
    return Color::FromBytes(m_Pixels[i], m_Pixels[i + 1], m_Pixels[i + 2], m_Pixels[i + 3]);
}
} // namespace sky
