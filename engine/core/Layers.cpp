/*
 * Maps the 32 layer indices to names through one shared table and builds bit masks from names.
 */
#include "engine/core/Layers.h"

#include <array>

namespace sky::Layers
{
namespace
{
std::array<std::string, 32>& Names()
{
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int NameToLayer(const std::string& name)
{
    auto& n = Names();
    // Unnamed slots never match, and among duplicate names the lowest index wins.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name)
            return i;
    return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

void SetName(int layer, const std::string& name)
{
    if (layer >= 0 && layer < 32)
        Names()[layer] = name;
}

LayerMask GetMask(std::initializer_list<const char*> names)
{
    uint32_t v = 0;
    for (const char* name : names)
    {
        // Unknown names add no bit. With the default names, "Water" and "UI" give 1 << 4 | 1 << 5
        // = 0x30.
        int l = NameToLayer(name);
        if (l >= 0)
            v |= 1u << l;
    }
    return LayerMask(v);
}
} // namespace sky::Layers
