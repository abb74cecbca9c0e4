/*
 * Packs colours into 32-bit 0xRRGGBBAA values and parses them from text. Both kinds of text, hex
 * digits and colour names, are first reduced to that packed form and then go through FromRGBA, so
 * they share one byte order. Unusable text gives an empty optional.
 */
#include "engine/math/Color.h"

#include <cctype>
#include <cstdio>

namespace sky
{
uint32_t Color::ToRGBA32() const
{
    // Clamping comes first so that a channel above 1 can't spill into its neighbour's bits. Adding
    // 0.5 rounds to nearest: 0.5 becomes 127.5, then 128 (0x80).
    auto b8 = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return (b8(r) << 24) | (b8(g) << 16) | (b8(b) << 8) | b8(a);
}

std::string Color::ToHtml() const
{
    // Needs 10 bytes: '#', eight digits and the terminator.
    char buf[12];
    std::snprintf(buf, sizeof buf, "#%08X", ToRGBA32());
    return buf;
}

namespace ColorUtility
{
namespace
{
int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct Named
{
    const char* name;
    uint32_t rgba;
};
// Names must be lower case here, because the input is lowered before the comparison.
const Named kNames[] = {
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
};

Color FromRGBA(uint32_t v)
{
    return Color::FromBytes(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v));
}
} // namespace

std::optional<Color> ParseHtmlString(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text[0] != '#')
    {
        std::string lower;
        for (char c : text)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const Named& n : kNames)
            if (lower == n.name)
                return FromRGBA(n.rgba);
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // Every digit is checked before nib runs, since nib casts Hex's result to unsigned and would
    // turn -1 into a huge value.
    for (char c : hex)
        if (Hex(c) < 0)
            return std::nullopt;
    auto nib = [&](size_t i) { return static_cast<uint32_t>(Hex(hex[i])); };
    uint32_t v = 0;
    switch (hex.size())
    {
    case 3:
    case 4:
        // Each digit is doubled and a missing alpha counts as F: "#F80" becomes 0xFF8800FF.
        for (size_t i = 0; i < 4; ++i)
        {
            uint32_t n = i < hex.size() ? nib(i) : 0xF;
            v = (v << 8) | (n << 4) | n;
        }
        break;
    case 6:
    case 8:
        // Takes digits in pairs; with six digits the fourth pass adds 0xFF as alpha.
        for (size_t i = 0; i < 8; i += 2)
            v = (v << 8) | (i < hex.size() ? (nib(i) << 4) | nib(i + 1) : 0xFF);
        break;
    default: return std::nullopt;
    }
    return FromRGBA(v);
}
} // namespace ColorUtility
} // namespace sky
