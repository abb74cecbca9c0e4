#pragma once
// Named textures for materials and particles. Generated ones are made on first use:
// "white", "checker", "runway" (asphalt with edge lines and one centre dash per texture
// length, along v, so it repeats down a runway), "threshold" (the bars at a runway's end,
// for a strip across it), "noise" (soft grey value noise that tiles), "particle" (a soft
// round dot), "glow" (a wide soft dot for halos), "ring" (a thin circle, for markers). Any other name is a PNG file
// under content/textures/ (without the extension). Each texture is loaded once and
// shared; Unload drops the cache.

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Texture.h"

namespace sky::Textures
{
// The texture of that name: generated, or content/textures/<name>.png, loaded once. Fails
// (logged once per name) when there is no such texture.
Result<std::shared_ptr<Texture>> Load(const std::string& name);
// The same, null when it fails: for the drawing passes, which draw untextured then.
std::shared_ptr<Texture> Get(const std::string& name);
bool IsGenerated(const std::string& name);
void Unload();
} // namespace sky::Textures
