#pragma once
// Layers (0..31) with names, and layer masks. The names come from content (settings) over a
// few built-in defaults; they are process-wide and never cleared.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace sky
{
struct LayerMask
{
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    constexpr bool operator==(const LayerMask&) const = default;
};

namespace Layers
{
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
// -1 when no layer has that name.
int NameToLayer(const std::string& name);
std::string LayerToName(int layer);
void SetName(int layer, const std::string& name);
LayerMask GetMask(std::initializer_list<const char*> names);
} // namespace Layers
} // namespace sky
