#pragma once
// Layer masks in content files: a list of layer names (["Ground", "Water"]), turned into the
// mask when the fields are written. Names that settings.json does not know are logged and
// skipped, so a typo shows in the log instead of silently matching nothing.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace sky
{
inline void VisitLayerMask(FieldVisitor& v, const char* name, LayerMask& mask)
{
    std::vector<std::string> names;
    // Filled first in both directions, so a reader without this field leaves the mask as it was.
    for (int i = 0; i < 32; ++i)
        if (mask.Contains(i))
        {
            std::string n = Layers::LayerToName(i);
            names.push_back(n.empty() ? std::to_string(i) : n);
        }
    Visit(v, name, names);
    if (!v.Writes())
        return;
    LayerMask m;
    for (const std::string& n : names)
    {
        int layer = Layers::NameToLayer(n);
        if (layer < 0 && !n.empty() && n.find_first_not_of("0123456789") == std::string::npos)
            layer = std::stoi(n) < 32 ? std::stoi(n) : -1;
        if (layer < 0)
        {
            Debug::LogWarning(std::string(name) + ": no layer named '" + n + "' (see settings.json)");
            continue;
        }
        m.value |= 1u << layer;
    }
    mask = m;
}
} // namespace sky
