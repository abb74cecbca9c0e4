#include "engine/render/ImageIO.h"

#include <cerrno>
#include <cstdio>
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
    // Encoded in memory and written here, where every write and the close are checked: a full
    // disk shows only when the buffered bytes reach it, and stb's own writer never looks.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return Fail("cannot write the PNG file " + path + " (" + std::strerror(errno) + ")");
    struct Sink
    {
        FILE* f;
        bool ok = true;
    } sink{f};
    const int encoded = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* s = static_cast<Sink*>(context);
            s->ok = s->ok && std::fwrite(data, 1, static_cast<size_t>(size), s->f) == static_cast<size_t>(size);
        },
        &sink, width, height, 4, rgba, width * 4);
    const bool flushed = std::fflush(f) == 0;
    const int error = errno;
    const bool closed = std::fclose(f) == 0;
    if (!encoded || !sink.ok || !flushed || !closed)
        return Fail("cannot write the PNG file " + path + " (" + std::strerror(error ? error : EIO) + ")");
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
