#pragma once
// RenderSystem: the renderer, a World system. Create it once a GL context is current
// (Platform::Init makes one; the platform also hands it its output surface through
// SetSurface), add it with World::AddSystem after every other system that draws, so that
// the overlays those submit in their Draw are part of the same frame, and remove it before
// the context goes.
//
// Each Draw renders every enabled camera (by depth) over the active mesh renderers, then
// the particles, trails and light halos, then the overlays submitted this frame; then it
// presents the frame (desktop) or keeps it (headless) for ReadFrame and screenshots.
// A frame that would look exactly like the last one drawn (a menu, the pause panel, a
// result screen once its counters stop) is not drawn again on a presenting surface: the
// surface idles instead. What the renderer compares is listed in RedrawCheck.cpp; anything
// it cannot see asks with Graphics::RequestRedraw. GPU
// copies of meshes and textures are made when first drawn and follow their Version; they
// are freed some frames after the last shared_ptr to their source is gone.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace sky
{
// Where finished frames go: the window (present on every frame) or nothing (headless).
class RenderSurface
{
public:
    virtual ~RenderSurface() = default;
    // Drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Shows the finished frame, which the renderer has put into the default framebuffer.
    virtual void Present() = 0;
    // False for headless surfaces: the frame stays in the renderer's own target.
    virtual bool Presents() const = 0;
    // Called instead of Present for a frame that would look like the one shown: the window
    // waits until the next frame is due (or input arrives) instead of drawing it again.
    virtual void Idle() {}
};

class RenderSystem final : public System
{
public:
    // Null, with `error` set, when no GL ES 3 context is current or the shaders fail.
    static Result<std::unique_ptr<RenderSystem>> Create();
    ~RenderSystem() override;

    // The surface the frame goes to; null draws at Screen's size and presents nothing.
    void SetSurface(RenderSurface* surface);
    void Draw() override;

    // Draws one frame of the world as it is now without presenting it; the overlays are those
    // submitted since the last frame, or else the last frame's (so a screenshot taken after
    // World::Tick shows the interface).
    void RenderFrame();
    // The last finished frame (rows from the top), or null before the first.
    std::shared_ptr<Texture> ReadFrame();
    // Writes the last finished frame as a PNG. Empty string or the error.
    Status WritePng(const std::string& path);
    // Writes the next finished frame as a PNG (errors are logged).
    void RequestScreenshot(const std::string& path);

    // Whether Draw leaves out frames that would look like the last one. By default it does
    // on a surface that presents (the window) and draws every frame headless.
    void SetSkipUnchangedFrames(bool skip);
    bool SkipsUnchangedFrames() const;
    // Frames Draw has drawn, and left out as unchanged, since the renderer started.
    uint64_t FramesDrawn() const;
    uint64_t FramesSkipped() const;
    // Programs built since the renderer started (each set of surface options is one, built
    // when first needed: a scene waiting to be shown has its own built before it is).
    uint64_t ProgramsBuilt() const;

    // Blocks until the GPU has carried out every frame issued so far (benchmarks, timing).
    void WaitForGpu();

    Graphics::FrameStats Stats() const;
    // GL_RENDERER of the context ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mali-G52", ...).
    const std::string& RendererName() const;
    // The live renderer, or null.
    static RenderSystem* Current();

    struct Impl;

private:
    RenderSystem();
    std::unique_ptr<Impl> m_Impl;
};
} // namespace sky
