#pragma once
// The renderer's global entry points for the rest of the game.
//
// Overlays: each frame the UI (and anything else drawing in 2-D) hands its DrawList2D to
// SubmitOverlay during the Draw phase. The renderer draws every submitted list after the 3-D
// scene, in submission order, and then drops them: a list lives for exactly one frame, so
// submit it again every frame it should be seen. Lists submitted while no renderer runs
// (headless logic tests) are dropped at the next frame's first submission.
//
// Screenshots: RequestScreenshot asks the running renderer to write the next finished frame
// (scene and overlays) as a PNG; RenderFrameToPng draws a frame of the current world now and
// writes it. Both need a renderer (RenderSystem.h) with a live GL context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

#include "engine/render/DrawList2D.h"

namespace sky::Graphics
{
// Queues a 2-D list for this frame's overlay pass. An empty list queues nothing but still says
// that this frame's interface was drawn (as nothing), so a frame drawn outside the loop does
// not show an older frame's interface.
void SubmitOverlay(DrawList2D list);
// The frame (Time::frameCount) of the latest submission, empty ones included; 0 before any.
uint64_t OverlaysFrame();
// The lists queued so far this frame, in order (the renderer reads them; tests inspect them).
const std::vector<DrawList2D>& PendingOverlays();
// Forgets every queued list.
void ClearOverlays();

// The next frame the renderer finishes is also written to `path` as a PNG. Returns false
// when no renderer is running.
bool RequestScreenshot(const std::string& path);
// Draws one frame of the current world now (every enabled camera, then the overlays queued
// since the last frame, or else the last frame's) and writes it to `path`. Returns an empty
// string, or what went wrong.
Status RenderFrameToPng(const std::string& path);
// The last finished frame (RGBA rows from the top), or null without a renderer or before
// its first frame. A copy: keep it as long as needed.
std::shared_ptr<Texture> ReadFrame();

// Asks for the next frame to be drawn even if it looks unchanged. The renderer already sees
// every change to what it draws (cameras, placements, materials, meshes, particles, trails,
// the interface's draw list and its textures; input arriving raises this too), so a screen
// needs this only for a change the renderer does not compare, such as new pixels in a
// texture that a 3-D material uses.
void RequestRedraw();
// True once after RequestRedraw (the renderer asks this each frame).
bool TakeRedrawRequest();

// Draw calls and triangles of the last finished frame (diagnostics, benchmarks, tests).
// The GPU's own counts (fragments shaded, primitives submitted and left after clipping) are
// there only on a context that can count them (PlatformOptions::pipelineStatistics); -1
// elsewhere.
struct FrameStats
{
    int drawCalls = 0;
    int triangles = 0;
    int overlayCommands = 0;
    long long fragments = -1;
    long long primitivesSubmitted = -1;
    long long primitivesClipped = -1;
};
FrameStats LastFrameStats();
} // namespace sky::Graphics
