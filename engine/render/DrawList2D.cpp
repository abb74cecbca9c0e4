/*
 * Turns quads and convex fans into shared vertex and index arrays, cut into commands that each
 * cover one consecutive run of indices drawn with the same state.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

namespace sky
{
// Only the last command is compared, which keeps the painting order: textures A, B, A give three
// commands. The reference points into commands, so it must be used before another command is
// added, and the caller raises indexCount itself.
DrawCommand2D& DrawList2D::CommandFor(const std::shared_ptr<Texture>& tex, const Rect& clip, bool alphaOnly)
{
    // Consecutive draws with the same state merge into one command.
    if (!commands.empty())
    {
        DrawCommand2D& last = commands.back();
        if (last.texture == tex && last.clip == clip && last.alphaOnly == alphaOnly)
            return last;
    }
    DrawCommand2D cmd;
    cmd.texture = tex;
    cmd.clip = clip;
    cmd.alphaOnly = alphaOnly;
    cmd.firstIndex = static_cast<uint32_t>(indices.size());
    commands.push_back(cmd);
    return commands.back();
}

void DrawList2D::AddQuad(const Rect& r, Color c, const std::shared_ptr<Texture>& tex, Vector2 uv0, Vector2 uv1,
                         Rect clip, bool alphaOnly)
{
    // Returning before CommandFor keeps a skipped shape from leaving an empty command behind.
    if (c.a < kFaintestAlpha)
        return;
    DrawCommand2D& cmd = CommandFor(tex, clip, alphaOnly);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{r.x, r.y}, uv0, c});
    vertices.push_back({{r.x + r.width, r.y}, {uv1.x, uv0.y}, c});
    vertices.push_back({{r.x + r.width, r.y + r.height}, uv1, c});
    vertices.push_back({{r.x, r.y + r.height}, {uv0.x, uv1.y}, c});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    cmd.indexCount += 6;
}

void DrawList2D::AddFan(const std::vector<Vertex2D>& points, const std::shared_ptr<Texture>& tex, Rect clip,
                        bool alphaOnly)
{
    if (points.size() < 3 ||
        std::all_of(points.begin(), points.end(), [](const Vertex2D& v) { return v.color.a < kFaintestAlpha; }))
        return;
    DrawCommand2D& cmd = CommandFor(tex, clip, alphaOnly);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), points.begin(), points.end());
    // Each triangle joins the first point to two neighbours, so 5 points give 3 triangles and 9
    // indices.
    for (uint32_t i = 1; i + 1 < points.size(); ++i)
    {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
        cmd.indexCount += 3;
    }
}
} // namespace sky
