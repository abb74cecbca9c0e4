#pragma once
// Private: PNG reading and writing for the renderer (stb inside, file-local).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace sky::render
{
// RGBA8 rows from the top. Empty string or the error.
std::string WritePng(const std::string& path, int width, int height, const uint8_t* rgba);
// Null with `error` set when the file is missing or not an image.
std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error);
} // namespace sky::render
