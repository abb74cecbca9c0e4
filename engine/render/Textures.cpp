/*
 * Turns a name into a shared texture, drawing it in code or reading a PNG, and remembers the
 * outcome. Load looks in the cache first, then asks Generate, and goes to the disk only when that
 * returns null. The painters fill a fresh RGBA texture through Put, then set its sampling options.
 * Failures are cached too, as null entries, so a missing name costs one disk attempt until Unload
 * empties the map.
 */
#include "engine/render/Textures.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/ImageIO.h"

namespace sky::Textures
{
namespace
{
std::map<std::string, std::shared_ptr<Texture>>& Cache()
{
    static std::map<std::string, std::shared_ptr<Texture>> c;
    return c;
}

// Adding 0.5 before the cast rounds to nearest: 0.72 gives 184.1, stored as 184.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// No bounds check: x and y must lie inside t, and px must be t's own four-byte pixels. Callers
// fetch px once, so the version moves once for a whole picture.
void Put(Texture& t, std::vector<uint8_t>& px, int x, int y, float r, float g, float b, float a)
{
    size_t i = (static_cast<size_t>(y) * t.Width() + x) * 4;
    px[i] = Byte(r);
    px[i + 1] = Byte(g);
    px[i + 2] = Byte(b);
    px[i + 3] = Byte(a);
}

std::shared_ptr<Texture> Checker()
{
    auto t = Texture::Create(64, 64);
    auto& px = t->EditPixels();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Squares are 8 pixels wide, starting with grey at (0, 0) and white at x = 8. Eight
            // squares fit each way, an even count, so the pattern continues across a repeat.
            float v = ((x / 8 + y / 8) % 2) ? 1.0f : 0.72f;
            Put(*t, px, x, y, v, v, v, 1);
        }
    t->filter = Texture::Filter::Nearest;
    t->wrap = Texture::Wrap::Repeat;
    return t;
}

// Value noise on a lattice that wraps, so the texture tiles without seams.
float Lattice(int x, int y, int period, uint32_t seed)
{
    // The second modulo brings negatives into range: with period 4, -1 becomes 3.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic may overflow here and simply wraps. The same point and seed give the
    // same value in 0..1, taken from the low 16 bits of the mixed hash.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Blends the four lattice values around the point. As u goes from 0 to 1 it crosses `period`
// cells, and the last cell's right-hand corners wrap to column 0, which is what makes the edges
// meet.
float TiledNoise(float u, float v, int period, uint32_t seed)
{
    float fx = u * period, fy = v * period;
    int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
    float tx = fx - x, ty = fy - y;
    // Smoothstep: 0.25 becomes 0.156. Its slope is zero at both ends, so neighbouring cells join
    // without a visible crease.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Lattice(x, y, period, seed), b = Lattice(x + 1, y, period, seed);
    float c = Lattice(x, y + 1, period, seed), d = Lattice(x + 1, y + 1, period, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

std::shared_ptr<Texture> Noise()
{
    const int n = 128;
    auto t = Texture::Create(n, n);
    auto& px = t->EditPixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            float g = 0.0f, amp = 0.5f, norm = 0.0f;
            for (int o = 0; o < 4; ++o)
            {
                // Octaves use periods 4, 8, 16 and 32, whole numbers of cells, so their sum still
                // tiles. Each has its own seed and 0.55 of the strength of the one before.
                g += amp * TiledNoise(u, v, 4 << o, static_cast<uint32_t>(o + 1));
                norm += amp;
                amp *= 0.55f;
            }
            // Dividing by the summed strengths brings g back to 0..1, which then maps to greys
            // from 0.56 to 1.0.
            g = 0.78f + 0.44f * (g / norm - 0.5f);
            Put(*t, px, x, y, g, g, g, 1);
        }
    t->wrap = Texture::Wrap::Repeat;
    t->mipmaps = true;
    return t;
}

// Asphalt with its edge lines and a dashed centre line. Across is u (the runway's width),
// along is v: one texture length holds one dash, so it repeats down any runway length.
std::shared_ptr<Texture> Runway()
{
    const int w = 128, h = 512;
    auto t = Texture::Create(w, h);
    auto& px = t->EditPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float grain =
                Mathf::PerlinNoise(x * 0.3f, y * 0.3f) * 0.07f + Mathf::PerlinNoise(x * 0.05f, y * 0.02f) * 0.05f;
            float c = 0.26f + grain;
            // Edge lines are 3 pixels wide and 3 in from each side: columns 3 to 5 and 122 to 124.
            bool edge = (x >= 3 && x < 6) || (x >= w - 6 && x < w - 3);
            // The dash is 4 pixels wide and covers 256 of the 512 rows, so dash and gap are
            // equally long when repeated.
            bool centre = (x >= w / 2 - 2 && x < w / 2 + 2) && y >= 64 && y < 320;
            if (edge || centre)
                c = 0.9f + grain * 0.5f;
            Put(*t, px, x, y, c, c, c * 1.02f, 1);
        }
    t->wrap = Texture::Wrap::Repeat;
    t->mipmaps = true;
    return t;
}

// The piano keys at a runway's end, for a separate strip across it (u across, v along).
std::shared_ptr<Texture> Threshold()
{
    const int w = 128, h = 64;
    auto t = Texture::Create(w, h);
    auto& px = t->EditPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float grain = Mathf::PerlinNoise(x * 0.3f, y * 0.3f) * 0.07f;
            float c = 0.26f + grain;
            bool edge = (x >= 3 && x < 6) || (x >= w - 6 && x < w - 3);
            // Each 9-pixel step is 6 painted and 3 bare. Columns 10 to 117 hold 108 pixels, so
            // exactly 12 bars fit.
            bool bar = y >= 6 && y < h - 6 && x >= 10 && x < w - 10 && ((x - 10) % 9) < 6;
            if (edge || bar)
                c = 0.9f + grain * 0.5f;
            Put(*t, px, x, y, c, c, c * 1.02f, 1);
        }
    t->mipmaps = true;
    return t;
}

// White throughout, with the shape in alpha only. A higher power pulls the dot in towards its
// centre: halfway out, alpha is about 0.33 at power 1.6 and 0.16 at 2.6.
std::shared_ptr<Texture> Dot(int size, float power)
{
    auto t = Texture::Create(size, size);
    auto& px = t->EditPixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Corners lie further than 1 from the centre; without the clamp, pow would get a
            // negative base with a fractional power and return NaN.
            float a = std::pow(Mathf::Clamp01(1.0f - d), power);
            Put(*t, px, x, y, 1, 1, 1, a);
        }
    return t;
}

std::shared_ptr<Texture> Ring()
{
    const int n = 64;
    auto t = Texture::Create(n, n);
    auto& px = t->EditPixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha peaks at radius 0.85 and reaches zero 0.08 to either side, so the band runs
            // from 0.77 to 0.93 and stays clear of the texture's border.
            float a = Mathf::Clamp01(1.0f - std::fabs(d - 0.85f) / 0.08f);
            Put(*t, px, x, y, 1, 1, 1, a);
        }
    return t;
}

// Across a ribbon (v from one edge to the other): clear at the edges, full in the middle, so a
// trail reads as a soft wisp rather than a drawn line.
std::shared_ptr<Texture> TrailProfile()
{
    const int n = 32;
    auto t = Texture::Create(2, n);
    auto& px = t->EditPixels();
    for (int y = 0; y < n; ++y)
    {
        float v = (y + 0.5f) / n * 2.0f - 1.0f;
        float a = std::pow(Mathf::Clamp01(1.0f - v * v), 1.5f);
        for (int x = 0; x < 2; ++x)
            Put(*t, px, x, y, 1, 1, 1, a);
    }
    return t;
}

// Null means the name is not a built-in one, which sends Load to the disk. Each call builds a new
// texture; sharing comes from Load's cache.
std::shared_ptr<Texture> Generate(const std::string& name)
{
    if (name == "white")
        return Texture::Create(1, 1, Color::White());
    if (name == "checker")
        return Checker();
    if (name == "noise")
        return Noise();
    if (name == "runway")
        return Runway();
    if (name == "threshold")
        return Threshold();
    if (name == "particle")
        return Dot(64, 1.6f);
    if (name == "glow")
        return Dot(64, 2.6f);
    if (name == "ring")
        return Ring();
    if (name == "trail")
        return TrailProfile();
    return nullptr;
}
} // namespace

bool IsGenerated(const std::string& name)
{
    // Must list the same names as Generate, since nothing else ties the two together.
    static const std::set<std::string> names{"white",    "checker", "noise", "runway", "threshold",
                                             "particle", "glow",    "ring",  "trail"};
    return names.count(name) > 0;
}

Result<std::shared_ptr<Texture>> Load(const std::string& name)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end())
    {
        // A null entry is an earlier failure: it fails again without logging or touching the disk.
        if (!it->second)
            return Fail("no texture named '" + name + "'");
        return it->second;
    }
    std::shared_ptr<Texture> tex = Generate(name);
    std::string why;
    if (!tex)
    {
        // Joining a path that starts with '/' would replace the content root, and ".." could climb
        // out of it. A subfolder name such as "a/b" passes.
        bool safe = !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
        if (safe)
        {
            std::filesystem::path p = std::filesystem::path(ContentRoot::Get()) / "textures" / (name + ".png");
            Result<std::shared_ptr<Texture>> loaded = render::LoadPng(p.string());
            tex = loaded.ValueOr(nullptr);
            why = loaded.Error();
            if (tex)
            {
                // Files get repeat and mipmaps in place of the Texture defaults, clamp and none;
                // generated textures keep what their painter chose.
                tex->wrap = Texture::Wrap::Repeat;
                tex->mipmaps = true;
            }
        }
        else
            why = "texture names are plain names under content/textures";
        if (!tex)
        {
            why = "no texture named '" + name + "' (" + why + ")";
            Debug::LogError(why);
            cache[name] = nullptr;
            return Fail(why);
        }
    }
    tex->name = name;
    cache[name] = tex;
    return tex;
}

std::shared_ptr<Texture> Get(const std::string& name) { return Load(name).ValueOr(nullptr); }

// Textures still held elsewhere live on, but a later Load makes a separate object. Remembered
// failures go too, so a PNG added since can be found.
void Unload() { Cache().clear(); }
} // namespace sky::Textures
