#pragma once
// The 2-D overlay the interface draws over the 3-D scene each frame. The UI builds one list
// per frame in its Draw phase and hands it to Graphics::SubmitOverlay; the renderer draws
// every submitted list, in order, after the scene, and then forgets them. Coordinates are
// window pixels with (0, 0) at the top-left corner and y growing downwards.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace sky
{
struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // The overlap of two rectangles (zero width or height when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b)
    {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
};

struct Vertex2D
{
    Vector2 position; // window pixels
    Vector2 uv;
    Color color;
};

// One batch of triangles sharing a texture (null: plain colour) and a clip rectangle.
struct DrawCommand2D
{
    std::shared_ptr<Texture> texture;
    Rect clip;              // window pixels; width 0 means no clipping
    bool alphaOnly = false; // the texture is a one-byte mask (glyph atlases): coverage from it, colour from vertices
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList2D
{
public:
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    // Shapes fainter than kFaintestAlpha add nothing: they change no pixel by more than a
    // few steps of 8 bits, and an invisible touch surface as large as the screen would cost
    // a screenful of shading.
    static constexpr float kFaintestAlpha = 1.0f / 64.0f;
    // Axis-aligned quad; uv from (u0, v0) at the top-left to (u1, v1) at the bottom-right.
    void AddQuad(const Rect& r, Color c, const std::shared_ptr<Texture>& tex = nullptr, Vector2 uv0 = {0, 0},
                 Vector2 uv1 = {1, 1}, Rect clip = {}, bool alphaOnly = false);
    // Any convex polygon as a triangle fan (radial fills, rounded shapes).
    void AddFan(const std::vector<Vertex2D>& points, const std::shared_ptr<Texture>& tex = nullptr, Rect clip = {},
                bool alphaOnly = false);
    void Clear()
    {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool Empty() const { return indices.empty(); }

private:
    DrawCommand2D& CommandFor(const std::shared_ptr<Texture>& tex, const Rect& clip, bool alphaOnly);
};
} // namespace sky
