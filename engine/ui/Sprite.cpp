/*
 * Finds sprites by name and draws the built-in ones in code. Get asks the registry first, then
 * BuildBuiltIn, then LoadPng, and stores what it finds so later calls share one object. Built-in
 * pictures are yes-or-no shape tests that Rasterise turns into white pixels with smooth alpha, and
 * Make wraps the texture in a Sprite. The registry is one process-wide object, reached through R()
 * and used without a lock.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/core/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"

namespace sky
{
namespace
{
using Shape = std::function<bool(float x, float y)>; // x, y in pixels from the top-left

// White pixels whose alpha is the share of 4 x 4 samples inside the shape, so edges are smooth.
std::shared_ptr<Texture> Rasterise(int w, int h, const Shape& inside,
                                   const std::function<float(float, float)>& alpha = {})
{
    // The texture starts as transparent white and only alpha is written later, so soft edges keep
    // white colour values.
    auto tex = Texture::Create(w, h, Color(1, 1, 1, 0));
    std::vector<uint8_t>& px = tex->EditPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int hits = 0;
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) ? 1 : 0;
            float a = hits / 16.0f;
            if (alpha)
                a *= alpha(x + 0.5f, y + 0.5f);
            // Offset 3 is the alpha byte of a four-byte pixel. With 8 of 16 samples inside, 0.5 *
            // 255 = 127.5 rounds to 128.
            px[(static_cast<size_t>(y) * w + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(Mathf::Clamp01(a) * 255.0f));
        }
    return tex;
}

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance to a rounded rectangle centred in a w x h box (negative inside).
float RoundedBox(float x, float y, float w, float h, float r)
{
    // Folding around the centre lets one corner stand for all four. In a 64 x 64 box with r = 16,
    // the point (64, 32) gives qx = 16 and qy = -16, so the distance is 16 - 16 = 0, on the edge;
    // the centre gives -32.
    float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
    float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Inside the triangle a, b, c (any winding).
bool InTriangle(float x, float y, Vector2 a, Vector2 b, Vector2 c)
{
    // The sign tells on which side of the edge p-q the point lies. A point outside gets mixed
    // signs, while a zero, on an edge, still counts as inside.
    auto side = [&](Vector2 p, Vector2 q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Distance from (x, y) to the segment a-b.
float SegmentDistance(float x, float y, Vector2 a, Vector2 b)
{
    Vector2 p(x, y), ab = b - a;
    // Clamping t makes the ends of a stroke round. The lower bound on the divisor keeps a segment
    // of zero length from dividing by zero.
    float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / std::max(1e-6f, ab.SqrMagnitude()));
    return (p - (a + ab * t)).Magnitude();
}

std::shared_ptr<Sprite> Make(std::string name, std::shared_ptr<Texture> tex, Vector4 border = {})
{
    // The name is copied to the texture before it is moved into the sprite, and the size is read
    // before the texture is moved; both orders matter.
    tex->name = name;
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = {0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
    s->texture = std::move(tex);
    s->border = border;
    return s;
}

// Returns null for a name it does not draw, which sends Get on to the PNG file. The names tested
// here must match kBuiltIn, since Exists and BuiltInNames read only that list.
std::shared_ptr<Sprite> BuildBuiltIn(std::string_view name)
{
    std::string n(name);
    if (name == "white")
        return Make(n, Texture::Create(4, 4, Color::White()));
    // Radius 63 in a half-width of 64 leaves a clear pixel around the disc for its smooth edge.
    if (name == "circle")
        return Make(n, Rasterise(128, 128, [](float x, float y) { return Len(x - 64, y - 64) <= 63.0f; }));
    if (name == "ring")
        return Make(n, Rasterise(128, 128, [](float x, float y) {
                        float d = Len(x - 64, y - 64);
                        return d <= 63.0f && d >= 53.0f;
                    }));
    // Borders of 20 enclose the corner radius of 16, so nine-slice stretching leaves the curves
    // alone.
    if (name == "rounded")
        return Make(n, Rasterise(64, 64, [](float x, float y) { return RoundedBox(x, y, 64, 64, 16) <= 0; }),
                    {20, 20, 20, 20});
    if (name == "roundedOutline")
        return Make(n,
                    Rasterise(64, 64,
                              [](float x, float y) {
                                  float d = RoundedBox(x, y, 64, 64, 16);
                                  // Keeps a band four pixels deep, measured inwards from the edge.
                                  return d <= 0 && d >= -4;
                              }),
                    {20, 20, 20, 20});
    // A radius of half the box makes a circle. Borders of 31 leave a middle of 64 - 62 = 2 pixels
    // to stretch.
    if (name == "pill")
        return Make(n, Rasterise(64, 64, [](float x, float y) { return RoundedBox(x, y, 64, 64, 32) <= 0; }),
                    {31, 31, 31, 31});
    if (name == "pillOutline")
        return Make(n,
                    Rasterise(64, 64,
                              [](float x, float y) {
                                  float d = RoundedBox(x, y, 64, 64, 32);
                                  return d <= 0 && d >= -4;
                              }),
                    {31, 31, 31, 31});
    if (name == "frame")
        return Make(n, Rasterise(64, 64, [](float x, float y) { return x < 4 || y < 4 || x > 60 || y > 60; }),
                    {8, 8, 8, 8});
    if (name == "joystick")
    {
        // A faint disc with a firm rim: visible over sky and ground alike.
        return Make(n, Rasterise(
                           256, 256, [](float x, float y) { return Len(x - 128, y - 128) <= 127.0f; },
                           [](float x, float y) {
                               float d = Len(x - 128, y - 128);
                               // Alpha climbs from 0.3 at the centre towards 0.45 and jumps to
                               // 0.95 at the rim.
                               return d >= 118.0f ? 0.95f : 0.3f + 0.15f * (d / 118.0f);
                           }));
    }
    if (name == "joystickHandle")
        return Make(n, Rasterise(
                           128, 128, [](float x, float y) { return Len(x - 64, y - 64) <= 63.0f; },
                           [](float x, float y) {
                               float d = Len(x - 64, y - 64) / 63.0f;
                               return 1.0f - 0.25f * d * d;
                           }));
    if (name == "arrow")
        return Make(n, Rasterise(64, 64, [](float x, float y) {
                        return InTriangle(x, y, {32, 4}, {60, 58}, {4, 58});
                    }));
    if (name == "chevron")
        return Make(
            n, Rasterise(64, 64, [](float x, float y) {
                // Two strokes, each 12 pixels wide, share the point (32, 18), where their round
                // ends form the joint.
                return SegmentDistance(x, y, {8, 44}, {32, 18}) <= 6 || SegmentDistance(x, y, {32, 18}, {56, 44}) <= 6;
            }));
    if (name == "check")
        return Make(
            n, Rasterise(64, 64, [](float x, float y) {
                return SegmentDistance(x, y, {10, 34}, {26, 50}) <= 5 || SegmentDistance(x, y, {26, 50}, {54, 16}) <= 5;
            }));
    if (name == "diamond")
        return Make(n, Rasterise(64, 64, [](float x, float y) { return std::fabs(x - 32) + std::fabs(y - 32) <= 31; }));
    if (name == "gradient")
        return Make(n, Rasterise(
                           4, 64, [](float, float) { return true; }, [](float, float y) { return 1.0f - y / 64.0f; }));
    if (name == "glow")
        return Make(n, Rasterise(
                           128, 128, [](float, float) { return true; },
                           [](float x, float y) {
                               float d = Mathf::Clamp01(Len(x - 64, y - 64) / 64.0f);
                               // Squaring gives a soft falloff: 0.25 halfway out and 0 from 64
                               // pixels on, so the corners are clear.
                               return (1 - d) * (1 - d);
                           }));
    return nullptr;
}

const char* const kBuiltIn[] = {
    "white",    "circle",         "ring",  "rounded", "roundedOutline", "pill",    "pillOutline", "frame",
    "joystick", "joystickHandle", "arrow", "chevron", "check",          "diamond", "gradient",    "glow"};

struct Registry
{
    // The transparent comparator lets find and count take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    // Names already reported, so a widget asking again does not fill the log.
    std::set<std::string, std::less<>> missing;
};
Registry& R()
{
    // Made on the first call, so it exists whenever a caller needs it, even during static
    // initialisation.
    static Registry r;
    return r;
}

bool SafeFileName(std::string_view name)
{
    // Refuses a leading slash, backslashes and "..", while a subfolder such as "icons/star"
    // passes.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    return true;
}

std::shared_ptr<Sprite> LoadPng(std::string_view name)
{
    if (!SafeFileName(name))
        return nullptr;
    Result<std::shared_ptr<Texture>> tex = render::LoadPng(ContentRoot::Path("sprites/" + std::string(name) + ".png"));
    if (!tex)
        return nullptr;
    return Make(std::string(name), tex.Value());
}
} // namespace

namespace Sprites
{
std::shared_ptr<const Sprite> Get(std::string_view name)
{
    Registry& r = R();
    if (name.empty())
        return nullptr;
    // Looking here first lets a registered sprite take the place of a built-in one of the same
    // name.
    auto it = r.sprites.find(name);
    if (it != r.sprites.end())
        return it->second;
    std::shared_ptr<const Sprite> s = BuildBuiltIn(name);
    if (!s)
        s = LoadPng(name);
    if (!s)
    {
        // Only the first insert of a name succeeds and logs. The failure itself is not cached, so
        // each later call tries the file again.
        if (r.missing.insert(std::string(name)).second)
            Debug::LogError("UI: no sprite named \"" + std::string(name) + "\" (not built in, not registered, and no " +
                            ContentRoot::Path("sprites/" + std::string(name) + ".png") + ")");
        return nullptr;
    }
    r.sprites.emplace(std::string(name), s);
    return s;
}

bool Exists(std::string_view name)
{
    Registry& r = R();
    if (r.sprites.count(name))
        return true;
    // Does not look for PNG files: a sprite from a file counts only once Get has loaded it.
    for (const char* b : kBuiltIn)
        if (name == b)
            return true;
    return false;
}

std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name, Vector4 border)
{
    if (!texture)
        return nullptr;
    // The sprite is not added to the registry; Get finds it only after Register.
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

void Register(std::shared_ptr<const Sprite> sprite)
{
    if (!sprite || sprite->name.empty())
        return;
    R().missing.erase(sprite->name);
    // The key is read before the pointer is moved, as the move happens inside the assignment.
    // Whoever already holds a replaced sprite keeps the old one alive and goes on showing it.
    R().sprites[sprite->name] = std::move(sprite);
}

std::vector<std::string> BuiltInNames() { return {std::begin(kBuiltIn), std::end(kBuiltIn)}; }
} // namespace Sprites
} // namespace sky
