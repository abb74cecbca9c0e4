/*
 * Draws frames with OpenGL and passes them to a window surface, a screenshot file or a caller who
 * wants the pixels. Create permits one renderer at a time and runs Init, on which all drawing
 * relies. Draw compares the coming frame's signature with the last one and skips the work when
 * they match; otherwise Render draws the cameras, resolves multisampling into the final target,
 * puts the overlays on top and serves screenshot requests. Read takes its pixels from that final
 * target, so a frame must have been drawn first. The GL context has to be current throughout,
 * including destruction.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shaders.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

namespace
{
// The live renderer, not owned here: Create sets it and the destructor clears it, so a second
// renderer can follow only after the first is gone.
RenderSystem* g_Current = nullptr;

// Desktop GL's pipeline statistics (GL_ARB_pipeline_statistics_query); GL ES has none.
constexpr GLenum kStatTargets[3] = {0x82F4 /* fragment shader invocations */, 0x82EF /* primitives submitted */,
                                    0x82F7 /* clipping output primitives */};

// Links a program and looks up its uniforms. A uniform the shader lacks gets location -1, which
// GL's uniform calls ignore, so one Program struct fits every shader. On failure p.id stays 0 and
// the result is false.
bool MakeProgram(Program& p, const std::string& vs, const std::string& fs, const char* name, std::string* error)
{
    p.id = render::LinkProgram(vs.c_str(), fs.c_str(), name, error);
    if (!p.id)
        return false;
    // Binding point 0 is where Init attaches frameUbo, so every program with a Frame block reads
    // the same buffer.
    GLuint block = glGetUniformBlockIndex(p.id, "Frame");
    if (block != GL_INVALID_INDEX)
        glUniformBlockBinding(p.id, block, 0);
    p.color = glGetUniformLocation(p.id, "u_Color");
    p.emission = glGetUniformLocation(p.id, "u_Emission");
    p.flags = glGetUniformLocation(p.id, "u_Flags");
    p.texST = glGetUniformLocation(p.id, "u_TexST");
    p.tex = glGetUniformLocation(p.id, "u_Tex");
    p.shallow = glGetUniformLocation(p.id, "u_Shallow");
    p.wave = glGetUniformLocation(p.id, "u_Wave");
    p.screen = glGetUniformLocation(p.id, "u_Screen");
    p.alphaOnly = glGetUniformLocation(p.id, "u_AlphaOnly");
    // glUniform1i writes to the program in use, so it has to be made current first. The sampler
    // setting stays with the program, and later draws need only bind their texture to unit 0.
    glUseProgram(p.id);
    if (p.tex >= 0)
        glUniform1i(p.tex, 0);
    return true;
}
} // namespace

// Checks the context, notes what the GPU is and creates the objects that every frame shares. On
// false, Create runs Shutdown to free whatever was made up to that point.
bool RenderSystem::Impl::Init(std::string* error)
{
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version)
    {
        if (error)
            *error = "no GL context is current";
        return false;
    }
    // Contexts older than version 3 do not know GL_MAJOR_VERSION: they raise an error and leave
    // major at 0, so both signs are tested below.
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() != GL_NO_ERROR || major < 3)
    {
        if (error)
            *error = std::string("the GL context is not OpenGL ES 3: ") + reinterpret_cast<const char*>(version);
        return false;
    }
    const GLubyte* name = glGetString(GL_RENDERER);
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    softwareRasteriser = renderer.find("llvmpipe") != std::string::npos ||
                         renderer.find("softpipe") != std::string::npos ||
                         renderer.find("SwiftShader") != std::string::npos;
    rendererName = renderer;
    std::string versionText = reinterpret_cast<const char*>(version);
    // GL ES version strings start with this prefix; anything else is taken for desktop GL, where
    // the statistics extension may be present. Without it statQueries stays unset and counting is
    // switched off.
    if (versionText.rfind("OpenGL ES", 0) != 0)
    {
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        for (GLint i = 0; i < n; ++i)
            if (const GLubyte* e = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
                e && std::strcmp(reinterpret_cast<const char*>(e), "GL_ARB_pipeline_statistics_query") == 0)
                glGenQueries(3, statQueries);
        // Discards an error left by the extension lookup, so that CheckErrors does not report it
        // as a frame's.
        glGetError();
    }
    // This only records the recommendation; the current level is not changed here.
    QualitySettings::SetRecommendedLevel(QualitySettings::Recommend(renderer, QualitySettings::LevelCount()));
    namespace s = render::shaders;
    // The surfaces' and effects' programs come with their options, when first drawn with.
    if (!MakeProgram(sky, s::Source(s::kSkyVS), s::Source(s::kSkyFS), "sky", error) ||
        !MakeProgram(overlay, s::Source(s::kOverlayVS), s::Source(s::kOverlayFS), "overlay", error))
        return false;

    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
    glGenBuffers(1, &cache.instanceBuffer);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &effectVao);
    glBindVertexArray(effectVao);
    glGenBuffers(1, &effectVbo);
    glGenBuffers(1, &effectIbo);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    // The index buffer binding is stored in the bound vertex array, so effectVao has to be bound
    // before this call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four normalised bytes, so 255 reaches the shader as 1.0; the overlay vertices
    // below carry floats instead.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &overlayVao);
    glBindVertexArray(overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    // Unbinding keeps a later index buffer bind from altering the overlay's vertex array.
    glBindVertexArray(0);
    return true;
}

// Frees the GL objects, so the context must still be current. It also runs after a failed Init,
// when some of them may not have been created.
void RenderSystem::Impl::Shutdown()
{
    for (auto& b : batches)
        render::GpuCache::Release(b->gpu);
    batches.clear();
    members.clear();
    cache.Clear();
    if (frameFence)
        glDeleteSync(frameFence);
    frameFence = nullptr;
    scene.Release();
    final.Release();
    for (Program* p : {&sky, &overlay})
        if (p->id)
            glDeleteProgram(p->id);
    for (auto& [key, p] : variants)
        glDeleteProgram(p.id);
    variants.clear();
    GLuint buffers[] = {frameUbo, effectVbo, effectIbo, overlayVbo, overlayIbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {emptyVao, effectVao, overlayVao};
    glDeleteVertexArrays(3, vaos);
    if (statQueries[0])
        glDeleteQueries(3, statQueries);
}

// ---- the frame ---------------------------------------------------------------------------

void RenderSystem::Impl::Render(bool outsideFrame)
{
    // Counts gather in building and are copied to stats once the overlays are drawn, so Stats does
    // not show a half-counted frame.
    building = Graphics::FrameStats{};
    ++frames;
    int W = surface ? surface->Width() : Screen::width();
    int H = surface ? surface->Height() : Screen::height();
    // Render targets need a positive size, so a surface reporting 0 by 0 is drawn as 1 by 1.
    W = std::max(1, W);
    H = std::max(1, H);
    if (surface && (W != Screen::width() || H != Screen::height()))
        Screen::SetSize(W, H, Screen::dpi());
    EnsureTargets(W, H, QualitySettings::Current().antiAliasing);
    // With a quality anisotropy of 8, a software rasteriser filters at 1 in frames from Draw but
    // at the full 8 in those from RenderFrame.
    cache.SetAnisotropy(
        softwareRasteriser && !outsideFrame ? 1.0f : static_cast<float>(QualitySettings::Current().anisotropy));

    const std::vector<MeshRenderer*>& renderers = render::Registry<MeshRenderer>::Get().Items();
    UpdateStatic(renderers);

    // With a scene target the cameras draw there and the result is copied to final below; without
    // one they draw straight into final.
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo ? scene.fbo : final.fbo);
    glViewport(0, 0, W, H);
    // Clearing obeys the scissor test and the write masks, so state left by earlier drawing is
    // reset first; otherwise parts of the old picture or depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    BeginCounting();
    for (Camera* cam : Camera::allCameras())
        DrawCamera(*cam, W, H);
    // The multisample resolve is the renderer's own copy, not a picture's shading.
    EndCounting();

    if (scene.fbo)
    {
        // A multisample resolve needs source and destination rectangles of equal size. Overlays
        // come after it and are drawn directly into final.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, final.fbo);
        glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, final.fbo);
    // A frame drawn between frames (a screenshot after the loop) shows the interface of the
    // frame just run: what it submitted, even when that was nothing; drawn again after the
    // loop has drawn it, the same interface again; with nothing submitted at all, the last.
    uint64_t now = Time::frameCount();
    // Tells an interface that became empty from one already taken. With now and OverlaysFrame both
    // 12 and lastOverlaysFrame 11, even an empty list replaces the old one; once lastOverlaysFrame
    // is 12, an empty list outside the loop leaves the kept one in use.
    bool submittedNow = Graphics::OverlaysFrame() == now && lastOverlaysFrame != now;
    if (!Graphics::PendingOverlays().empty() || !outsideFrame || submittedNow)
    {
        // Copied before the pending list is cleared, so that a later RenderFrame can draw the same
        // interface again.
        lastOverlays = Graphics::PendingOverlays();
        lastOverlaysFrame = now;
        Graphics::ClearOverlays();
    }
    BeginCounting();
    DrawOverlays(lastOverlays, W, H);
    EndCounting();
    // Read returns null until this is set, so it has to come before the screenshots below.
    hasFrame = true;
    stats = building;

    if (!screenshotRequests.empty())
    {
        std::vector<std::string> paths;
        // Taking the whole list serves each request once, and a single read of the frame is enough
        // for all the paths.
        paths.swap(screenshotRequests);
        std::shared_ptr<Texture> frame = Read();
        for (const std::string& p : paths)
            if (Status written = render::WritePng(p, frame->Width(), frame->Height(), frame->Pixels().data()); !written)
                Debug::LogError("screenshot: " + written.Error());
    }
    if (frames % 120 == 0)
        cache.Sweep();
    // Nothing else paces a headless frame: no swap, and without anti-aliasing no resolve
    // either. A software rasteriser then queues every frame's commands (about 1.5 MB each at
    // 1280x720, without bound); so the CPU may run at most one frame ahead of the GPU.
    if (!surface || !surface->Presents())
    {
        // This waits for the previous frame's fence, not for the commands just issued, so CPU and
        // GPU can still work side by side.
        if (frameFence)
        {
            glClientWaitSync(frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(frameFence);
        }
        frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // The flush sends the new fence to the GPU, so it can signal without waiting for further
        // commands.
        glFlush();
    }
    CheckErrors();
}

// Returns the program for a kind and its options, building it on first use. The result is null
// when it cannot be built, so callers must be ready to draw nothing.
const Program* RenderSystem::Impl::Variant(uint32_t kind, uint32_t options)
{
    // Kind 1 with options 0x0005 gives 0x00010005. Options must fit in the low 16 bits, or they
    // would run into the kind.
    uint32_t key = kind << 16 | options;
    if (auto it = variants.find(key); it != variants.end())
        return &it->second;
    // A combination that failed is not compiled again, which would cost time and a log line at
    // each use.
    if (std::find(failedVariants.begin(), failedVariants.end(), key) != failedVariants.end())
        return nullptr;
    std::string defines;
    const std::pair<uint32_t, const char*> names[] = {{kLit, "LIT"},           {kTextured, "TEXTURED"},
                                                      {kFog, "FOG"},           {kFogPerPixel, "FOG_PER_PIXEL"},
                                                      {kAdditive, "ADDITIVE"}, {kPointLights, "POINT_LIGHTS"}};
    // Each set option becomes one define line before the shader source: kLit and kFog together
    // define LIT and FOG.
    for (auto [bit, name] : names)
        if (options & bit)
            defines += std::string("#define ") + name + "\n";
    // The wave count sits in four bits starting at kWavesShift: 8 there defines WAVES as 8, while
    // 0 is raised to 1.
    if (kind == kWaterProgram)
        defines += "#define WAVES " + std::to_string(std::max(1u, (options >> kWavesShift) & 15u)) + "\n";
    namespace s = render::shaders;
    const char* const vs[] = {s::kMeshVS, s::kWaterVS, s::kEffectVS};
    const char* const fs[] = {s::kMeshFS, s::kWaterFS, s::kEffectFS};
    const char* const kinds[] = {"mesh", "water", "effect"};
    Program p;
    std::string error;
    // The kind is tested first, so one above kEffectProgram does not index the tables. Their order
    // must match the numbers of the program kinds.
    if (kind > kEffectProgram ||
        !MakeProgram(p, s::Source(vs[kind], defines), s::Source(fs[kind], defines), kinds[kind], &error))
    {
        Debug::LogError("the renderer cannot build a program: " + error);
        failedVariants.push_back(key);
        return nullptr;
    }
    ++programsBuilt;
    return &variants.emplace(key, p).first->second;
}

// Starts the three statistics queries, or does nothing where they are unavailable. GL allows one
// active query per target, so each call needs its EndCounting before the next.
void RenderSystem::Impl::BeginCounting()
{
    if (statQueries[0])
        for (int i = 0; i < 3; ++i)
            glBeginQuery(kStatTargets[i], statQueries[i]);
}

void RenderSystem::Impl::EndCounting()
{
    if (!statQueries[0])
        return;
    // Counting is for benchmarks: waiting for the counts here is fine.
    long long* into[3] = {&building.fragments, &building.primitivesSubmitted, &building.primitivesClipped};
    // Render counts twice per frame, for cameras and for overlays, so results are added up. A
    // field below zero is treated as 0 first: -1 with counts of 500 and then 200 ends at 700.
    for (int i = 0; i < 3; ++i)
    {
        GLuint n = 0;
        glEndQuery(kStatTargets[i]);
        glGetQueryObjectuiv(statQueries[i], GL_QUERY_RESULT, &n);
        *into[i] = std::max(0LL, *into[i]) + static_cast<long long>(n);
    }
}

// Copies the final target into a new opaque texture, or returns null before the first frame.
// Reading into main memory makes the CPU wait for the GPU, so it is costly inside a running loop.
std::shared_ptr<Texture> RenderSystem::Impl::Read()
{
    if (!hasFrame)
        return nullptr;
    int w = final.width, h = final.height;
    auto tex = Texture::Create(w, h);
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final.fbo);
    // Rows arrive without padding, as the row arithmetic below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<uint8_t>& px = tex->EditPixels();
    size_t row = static_cast<size_t>(w) * 4;
    // GL delivers the bottom row first and the texture gets the top row first: with h = 3, row 0
    // is copied from raw row 2 and row 2 from raw row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
    // Transparent surfaces leave alpha below one; a picture of the screen is opaque.
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    glBindFramebuffer(GL_FRAMEBUFFER, final.fbo);
    return tex;
}

// Empties GL's error queue and logs each code once in the renderer's life, so an error repeated in
// every frame does not flood the log.
void RenderSystem::Impl::CheckErrors()
{
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    {
        if (std::find(reportedErrors.begin(), reportedErrors.end(), e) != reportedErrors.end())
            continue;
        reportedErrors.push_back(e);
        char buf[64];
        std::snprintf(buf, sizeof buf, "GL error 0x%04x during a frame", e);
        Debug::LogError(buf);
    }
}

// ---- the system ----------------------------------------------------------------------------

RenderSystem::RenderSystem() : m_Impl(std::make_unique<Impl>()) {}

// Needs a current GL context. Failure comes back as a message: either a renderer already exists or
// Init gave its reason.
Result<std::unique_ptr<RenderSystem>> RenderSystem::Create()
{
    if (g_Current)
        return Fail("a renderer already exists");
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    std::string error;
    if (!r->m_Impl->Init(&error))
    {
        r->m_Impl->Shutdown();
        return Fail(error);
    }
    // Set only after Init has succeeded, so Current does not hand out a renderer that cannot draw.
    g_Current = r.get();
    return r;
}

RenderSystem::~RenderSystem()
{
    m_Impl->Shutdown();
    if (g_Current == this)
        g_Current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_Current; }

// Only the pointer is kept, so the surface must outlive its use here; null means drawing without a
// window, at the Screen's size.
void RenderSystem::SetSurface(RenderSurface* surface) { m_Impl->surface = surface; }

// Draws without the signature check and without presenting. The argument marks a frame outside the
// loop, which affects the overlays and the texture filtering.
void RenderSystem::RenderFrame() { m_Impl->Render(true); }

// The loop's entry point: skips a frame that would look like the last, otherwise renders it and
// presents it if the surface can.
void RenderSystem::Draw()
{
    Impl& m = *m_Impl;
    RenderSurface* s = m.surface;
    m.WarmWaitingScene();
    if (SkipsUnchangedFrames())
    {
        // Uses the same size rule as Render, so the signature covers the size that would be drawn.
        int w = std::max(1, s ? s->Width() : Screen::width()), h = std::max(1, s ? s->Height() : Screen::height());
        uint64_t signature = m.FrameSignature(w, h);
        // Taken outside the condition below, where short-circuiting could pass over it and leave
        // the request for a later frame.
        bool requested = Graphics::TakeRedrawRequest();
        if (m.hasFrame && !requested && m.screenshotRequests.empty() && signature == m.lastSignature)
        {
            // The signature covers the pending overlays, so these match what is already shown;
            // dropping them keeps them from being added to the next frame's.
            Graphics::ClearOverlays();
            ++m.framesSkipped;
            if (s)
                s->Idle();
            return;
        }
        // Stored only when drawing follows, so later frames are compared with the last one Draw
        // rendered.
        m.lastSignature = signature;
    }
    ++m.framesDrawn;
    m_Impl->Render(false);
    if (s && s->Presents())
    {
        // Framebuffer 0 is the window's own. The copy is needed only when final is a separate
        // target.
        if (!m_Impl->final.window)
        {
            int w = m_Impl->final.width, h = m_Impl->final.height;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Impl->final.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        s->Present();
    }
}

std::shared_ptr<Texture> RenderSystem::ReadFrame() { return m_Impl->Read(); }

// Writes the frame already drawn and returns any failure to the caller, whereas RequestScreenshot
// waits for the next frame and logs failures.
Status RenderSystem::WritePng(const std::string& path)
{
    std::shared_ptr<Texture> frame = m_Impl->Read();
    if (!frame)
        return Fail("no frame has been drawn yet");
    return render::WritePng(path, frame->Width(), frame->Height(), frame->Pixels().data());
}

// Served at the end of the next Render; a waiting request also stops Draw from skipping that
// frame.
void RenderSystem::RequestScreenshot(const std::string& path) { m_Impl->screenshotRequests.push_back(path); }

void RenderSystem::SetSkipUnchangedFrames(bool skip) { m_Impl->skipUnchanged = skip ? 1 : 0; }

// An explicit choice of 0 or 1 wins. While the value is negative, frames are skipped only with a
// surface that presents, so headless runs draw every frame.
bool RenderSystem::SkipsUnchangedFrames() const
{
    if (m_Impl->skipUnchanged >= 0)
        return m_Impl->skipUnchanged == 1;
    return m_Impl->surface && m_Impl->surface->Presents();
}

uint64_t RenderSystem::FramesDrawn() const { return m_Impl->framesDrawn; }
uint64_t RenderSystem::FramesSkipped() const { return m_Impl->framesSkipped; }
uint64_t RenderSystem::ProgramsBuilt() const { return m_Impl->programsBuilt; }

// Blocks until the GPU has completed every command issued so far.
void RenderSystem::WaitForGpu() { glFinish(); }

// The counts of the last frame rendered; a skipped frame leaves them as they were.
Graphics::FrameStats RenderSystem::Stats() const { return m_Impl->stats; }

const std::string& RenderSystem::RendererName() const { return m_Impl->rendererName; }
} // namespace sky
