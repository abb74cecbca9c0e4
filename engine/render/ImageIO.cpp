#include "engine/render/ImageIO.h"

#include <cstring>

// Other engine libraries may compile stb as well; keeping ours static avoids clashes.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace sky::render
{
Status WritePng(const std::string& path, int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || !rgba)
        return Fail("nothing to write");
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4))
        return Fail("cannot write the PNG file " + path);
    return {};
}

Result<std::shared_ptr<Texture>> LoadPng(const std::string& path)
{
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data)
        return Fail("cannot read the image " + path + ": " + stbi_failure_reason());
    auto tex = Texture::Create(w, h);
    std::memcpy(tex->EditPixels().data(), data, static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return tex;
}
} // namespace sky::render
