#pragma once
// Named textures for materials and particles. Generated ones are made on first use:
// "white", "checker", "runway" (asphalt with a centre line and threshold bars, lengthwise
// along v), "noise" (soft grey value noise), "particle" (a soft round dot), "glow" (a wide
// soft dot for halos), "ring" (a thin circle, for markers). Any other name is a PNG file
// under content/textures/ (without the extension). Each texture is loaded once and
// shared; Unload drops the cache.

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace sky::Textures
{
// Null (with `error` set, and logged once per name) when there is no such texture.
std::shared_ptr<Texture> Get(const std::string& name, std::string* error = nullptr);
bool IsGenerated(const std::string& name);
// Where texture files are looked for (the content folder; the build's content/ by default).
void SetContentRoot(const std::string& directory);
void Unload();
} // namespace sky::Textures
