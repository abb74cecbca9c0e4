// The overlay pass: the 2-D lists submitted this frame, in order, over the finished scene.

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

// Uploads each list into the same pair of buffers and draws its commands in order, blending over
// what the target already holds, so later commands cover earlier ones. `w` and `h` are the
// target's size in pixels.
void RenderSystem::Impl::DrawOverlays(const std::vector<DrawList2D>& lists, int w, int h)
{
    if (lists.empty())
        return;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor, GL_ONE, so the target's alpha builds up as coverage: alpha
    // 0.5 drawn over 0 leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);
    // Lists are in Screen pixels; the target may be a different size (a screenshot size).
    glUniform2f(overlay.screen, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    float sx = static_cast<float>(w) / static_cast<float>(Screen::width());
    float sy = static_cast<float>(h) / static_cast<float>(Screen::height());
    // Bound before the index buffer below, because the vertex array object records that binding.
    glBindVertexArray(overlayVao);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawList2D& list : lists)
    {
        if (list.vertices.empty() || list.indices.empty())
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const DrawCommand2D& cmd : list.commands)
        {
            // A range running past the list's indices would read beyond the buffer, so the command
            // is dropped.
            if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list.indices.size())
                continue;
            // A clip width of 0 or less means no clipping; a positive width with no height leaves
            // nothing to draw.
            if (cmd.clip.width > 0)
            {
                if (cmd.clip.height <= 0)
                    continue;
                GLint x0 = static_cast<GLint>(std::floor(cmd.clip.x * sx));
                GLint x1 = static_cast<GLint>(std::ceil((cmd.clip.x + cmd.clip.width) * sx));
                GLint y0 = static_cast<GLint>(std::floor(cmd.clip.y * sy));
                GLint y1 = static_cast<GLint>(std::ceil((cmd.clip.y + cmd.clip.height) * sy));
                glEnable(GL_SCISSOR_TEST);
                // The edges were rounded outwards, so partly covered pixels stay in. Scissor rows
                // count from the bottom: with h = 720, y0 = 100 and y1 = 150 the box starts at 570
                // and is 50 high.
                glScissor(x0, h - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
            else
                glDisable(GL_SCISSOR_TEST);
            glUniform1f(overlay.alphaOnly, cmd.alphaOnly ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, cache.Texture(cmd.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
            Draw(static_cast<GLsizei>(cmd.indexCount));
            ++building.overlayCommands;
        }
    }
    // Left on, the last clip would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}
} // namespace sky
