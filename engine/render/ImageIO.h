#pragma once
// PNG files: the one reader and writer of the engine (stb inside, file-local). The renderer
// writes screenshots and reads textures with it, the UI its sprites, tests their screenshots.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Texture.h"

namespace sky::render
{
// RGBA8 rows from the top.
Status WritePng(const std::string& path, int width, int height, const uint8_t* rgba);
// An RGBA8 texture of the file's size; fails when the file is missing or not an image.
Result<std::shared_ptr<Texture>> LoadPng(const std::string& path);
} // namespace sky::render
