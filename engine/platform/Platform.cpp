#include "engine/platform/Platform.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/detail/WebPlatform.h"
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/detail/EglHeadless.h"
#include "engine/platform/detail/SdlInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace sky
{
namespace
{
using Clock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// Pumps the window system's events into engine/input at the start of every frame.
class InputSystem final : public System
{
public:
    void PollInput() override;
};

class WindowSurface final : public RenderSurface
{
public:
    int Width() const override;
    int Height() const override;
    void Present() override { Platform::Present(); }
    bool Presents() const override { return true; }
    void Idle() override { Platform::IdleFrame(); }
};

class HeadlessSurface final : public RenderSurface
{
public:
    int width = 1280, height = 720;
    int Width() const override { return width; }
    int Height() const override { return height; }
    void Present() override {}
    bool Presents() const override { return false; }
};

struct State
{
    bool initialized = false;
    bool sdlVideo = false;
    PlatformOptions options;
    std::string backend;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    platform::EglHeadless egl;
    platform::SdlInput input;
    InputSystem inputSystem;
    WindowSurface windowSurface;
    HeadlessSurface headlessSurface;
    std::unique_ptr<RenderSystem> renderer;
    bool quit = false;
    bool focused = true;
    bool visible = true;
    bool fullscreen = false;
    int targetFps = -1;
    int refreshRate = 60;
    Clock::time_point start = Clock::now();
    Clock::time_point lastDelta{};
    bool resumed = true; // the next delta starts afresh
    Clock::time_point lastPresent{};
    int drawableW = 1280, drawableH = 720;
};

State& S()
{
    static State s;
    return s;
}

void UpdateDrawable()
{
    State& s = S();
    if (!s.window)
        return;
    int w = 0, h = 0, lw = 0, lh = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    SDL_GetWindowSize(s.window, &lw, &lh);
    s.drawableW = std::max(1, w);
    s.drawableH = std::max(1, h);
    float dpi = 96.0f * static_cast<float>(s.drawableW) / static_cast<float>(std::max(1, lw));
    // (In the browser the display's figure already counts the device pixel ratio.)
    float ddpi = 0;
    if (!kInBrowser && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        dpi = ddpi * static_cast<float>(s.drawableW) / static_cast<float>(std::max(1, lw));
    Screen::SetSize(s.drawableW, s.drawableH, dpi);
    InputFeed::WindowSize(s.drawableW, s.drawableH);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(s.window), &mode) == 0 && mode.refresh_rate > 0)
        s.refreshRate = mode.refresh_rate;
}

void HandleWindowEvent(const SDL_WindowEvent& w)
{
    State& s = S();
    bool wasPaused = Platform::ShouldPause();
    switch (w.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateDrawable(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: s.focused = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: s.focused = false; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: s.visible = true; break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: s.visible = false; break;
    case SDL_WINDOWEVENT_CLOSE: s.quit = true; break;
    default: break;
    }
    if (wasPaused && !Platform::ShouldPause())
        s.resumed = true;
    // Shown again, resized or uncovered: what the window held may be gone.
    Graphics::RequestRedraw();
}

// Vertical sync where the driver gives it (adaptive first, so a late frame is not held a
// whole refresh); Present still paces frames where it does not hold.
void ApplySwapInterval(bool vsync)
{
    if (!vsync)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
}

std::string InitWindow(const PlatformOptions& o)
{
    State& s = S();
    // GL ES through EGL on X11 too, the same path as Wayland, the headless runs and the web.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return std::string("cannot start SDL video: ") + SDL_GetError();
    s.sdlVideo = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws straight into the window where it can (no anti-aliasing), else into
    // its own targets, copying the result here.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (o.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                std::max(1, o.height), flags);
    if (!s.window)
        return std::string("cannot open the window: ") + SDL_GetError();
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context)
        return std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_GL_MakeCurrent(s.window, s.context);
    s.targetFps = o.fps < 0 ? -1 : o.fps;
    ApplySwapInterval(o.vsync && o.fps != 0);
    s.fullscreen = o.fullscreen;
    s.backend = "sdl-window";
    UpdateDrawable();
    // The window shows the loading colour at once, not what the window system left in it,
    // while the first screen is built (its shaders alone take a tenth of a second on a
    // software rasteriser).
    glClearColor(0.04f, 0.06f, 0.09f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(s.window);
    s.input.OpenControllers();
    return {};
}

std::string InitHeadless(const PlatformOptions& o)
{
    State& s = S();
    s.headlessSurface.width = std::max(1, o.width);
    s.headlessSurface.height = std::max(1, o.height);
    Screen::SetSize(s.headlessSurface.width, s.headlessSurface.height, 96.0f);
    InputFeed::WindowSize(s.headlessSurface.width, s.headlessSurface.height);

    const char* force = std::getenv("SKYWARD_HEADLESS_GL");
    std::string forced = force ? force : "";
    std::string sdlError;
    if (o.pipelineStatistics)
    {
        if (std::string err = s.egl.Create(true); !err.empty())
        {
            s.egl.Destroy();
            return "no headless desktop OpenGL context for pipeline statistics: " + err;
        }
        SDL_Init(SDL_INIT_EVENTS);
        s.backend = "egl-surfaceless";
        return {};
    }
    if (forced != "egl")
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
        {
            s.sdlVideo = true;
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            s.window = SDL_CreateWindow(o.title.c_str(), 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (s.window)
                s.context = SDL_GL_CreateContext(s.window);
            if (s.context && SDL_GL_MakeCurrent(s.window, s.context) == 0)
            {
                s.backend = "sdl-offscreen";
                return {};
            }
            sdlError = SDL_GetError();
            if (s.context)
                SDL_GL_DeleteContext(s.context);
            if (s.window)
                SDL_DestroyWindow(s.window);
            s.context = nullptr;
            s.window = nullptr;
        }
        else
            sdlError = SDL_GetError();
        if (s.sdlVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s.sdlVideo = false;
        if (forced == "sdl")
            return "SDL's offscreen driver cannot make a GL ES 3.0 context: " + sdlError;
    }
    std::string eglError = s.egl.Create();
    if (!eglError.empty())
    {
        s.egl.Destroy();
        return "no headless GL ES 3.0 context: SDL offscreen (" + (sdlError.empty() ? "not tried" : sdlError) +
               "), EGL surfaceless (" + eglError + ")";
    }
    // Events (and SDL's clock) still come through SDL, without video.
    SDL_Init(SDL_INIT_EVENTS);
    s.backend = "egl-surfaceless";
    return {};
}
} // namespace

void InputSystem::PollInput()
{
    InputFeed::BeginFrame();
    Platform::PumpEvents();
}

int WindowSurface::Width() const { return S().drawableW; }
int WindowSurface::Height() const { return S().drawableH; }

namespace
{
// The GL driver libraries (Mesa's EGL and its DRI/gallium driver) are loaded by the context
// and unloaded again when the window system shuts down. Memory they still own then looks
// leaked to leak checkers, which can no longer name the unloaded code. Keeping them loaded
// for the life of the process costs nothing (the next context would load them again).
void PinGlDrivers()
{
#ifndef __EMSCRIPTEN__
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                         std::strstr(name, "libgallium") || std::strstr(name, "libglapi")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
} // namespace

namespace Platform
{
Status Init(const PlatformOptions& options)
{
    State& s = S();
    if (s.initialized)
        return Fail("the platform is already initialised");
    s.options = options;
    s.quit = false;
    s.focused = true;
    s.visible = true;
    s.resumed = true;
    std::string err = options.headless ? InitHeadless(options) : InitWindow(options);
    if (!err.empty())
    {
        s.initialized = true;
        Shutdown();
        return Fail(err);
    }
    PinGlDrivers();
    if (options.createRenderer)
    {
        Result<std::unique_ptr<RenderSystem>> made = RenderSystem::Create();
        if (!made)
        {
            s.initialized = true;
            Shutdown();
            return Fail("the renderer cannot start: " + made.Error());
        }
        s.renderer = std::move(made).Value();
        s.renderer->SetSurface(options.headless ? static_cast<RenderSurface*>(&s.headlessSurface)
                                                : static_cast<RenderSurface*>(&s.windowSurface));
    }
    World::AddSystem(&s.inputSystem);
    s.initialized = true;
    return {};
}

void Shutdown()
{
    State& s = S();
    if (!s.initialized)
        return;
    World::RemoveSystem(&s.inputSystem);
    if (s.renderer)
        World::RemoveSystem(s.renderer.get());
    s.renderer.reset();
    s.input.CloseAll();
    if (s.context)
        SDL_GL_DeleteContext(s.context);
    if (s.window)
        SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    s.egl.Destroy();
    SDL_Quit();
    s.sdlVideo = false;
    s.backend.clear();
    s.initialized = false;
}

bool IsInitialized() { return S().initialized; }
bool IsHeadless() { return S().initialized && S().options.headless; }

Status OpenUrl(const std::string& url)
{
    // The desktop's own handler for the address (xdg-open and the like), started without a
    // shell, so nothing in the address is ever read as a command.
    if (!S().initialized || S().options.headless)
        return Fail("no desktop to open " + url + " on (headless run)");
    if (SDL_OpenURL(url.c_str()) != 0)
        return Fail("cannot open " + url + " (" + SDL_GetError() + ")");
    return {};
}
const std::string& BackendName() { return S().backend; }
RenderSystem* Renderer() { return S().renderer.get(); }

bool PumpEvents()
{
    State& s = S();
    if (!s.initialized)
        return false;
    float sx = 1.0f, sy = 1.0f;
    if (s.window && !s.options.headless)
    {
        int lw = 1, lh = 1;
        SDL_GetWindowSize(s.window, &lw, &lh);
        sx = static_cast<float>(s.drawableW) / static_cast<float>(std::max(1, lw));
        sy = static_cast<float>(s.drawableH) / static_cast<float>(std::max(1, lh));
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (e.type == SDL_QUIT)
            s.quit = true;
        else if (e.type == SDL_WINDOWEVENT && !s.options.headless)
            HandleWindowEvent(e.window);
        if (!s.options.headless)
        {
            s.input.Feed(e, sx, sy, s.drawableW, s.drawableH);
            Graphics::RequestRedraw();
        }
    }
#ifdef __EMSCRIPTEN__
    platform::web::FeedSensors();
#endif
    return !s.quit;
}

bool QuitRequested() { return S().quit; }

void ShowStartupError(const std::string& message)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Skyward", message.c_str(), nullptr);
}
void RequestQuit() { S().quit = true; }

namespace
{
int PacedRate()
{
    const State& s = S();
    return s.targetFps < 0 ? s.refreshRate : s.targetFps;
}
} // namespace

void Present()
{
    State& s = S();
    if (!s.window || s.options.headless)
        return;
    SDL_GL_SwapWindow(s.window);
    // The browser shows the frame when the frame call returns, and paces the calls itself.
    if (kInBrowser)
        return;
    // Vertical sync does not hold everywhere (no compositor, a hidden window); cap anyway.
    int fps = PacedRate();
    if (fps > 0)
    {
        auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        bool first = s.lastPresent == Clock::time_point{};
        auto due = s.lastPresent + frame;
        // A millisecond of slack: with working vertical sync the swap already waited.
        if (!first && due - Clock::now() > std::chrono::milliseconds(1))
            std::this_thread::sleep_until(due);
        auto now = Clock::now();
        // Keep the cadence, but after a stall count from now instead of rushing to catch up.
        s.lastPresent = (!first && now - due < frame) ? std::max(due, now - frame / 4) : now;
    }
}

void IdleFrame()
{
    State& s = S();
    if (!s.window || s.options.headless || kInBrowser)
        return;
    int fps = PacedRate();
    if (fps <= 0)
        fps = s.refreshRate > 0 ? s.refreshRate : 60; // uncapped still need not spin on a still screen
    auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto due = (s.lastPresent == Clock::time_point{} ? Clock::now() : s.lastPresent) + frame;
    auto now = Clock::now();
    if (due > now)
    {
        int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count());
        // Waits without taking the event: the next frame's input step handles it.
        if (ms > 0)
            SDL_WaitEventTimeout(nullptr, ms);
        now = Clock::now();
    }
    s.lastPresent = std::max(due, now - frame / 4);
}

double Now() { return std::chrono::duration<double>(Clock::now() - S().start).count(); }

float NextFrameDelta()
{
    State& s = S();
    if (!s.initialized || s.options.headless)
        return s.options.headlessFrameTime;
    auto now = Clock::now();
    float dt = s.resumed ? 1.0f / static_cast<float>(std::max(1, s.refreshRate))
                         : std::chrono::duration<float>(now - s.lastDelta).count();
    s.resumed = false;
    s.lastDelta = now;
    return std::max(0.0f, dt);
}

bool HasFocus() { return S().focused; }
bool IsVisible() { return S().visible; }
bool ShouldPause()
{
    const State& s = S();
    // A page keeps running beside other windows; only a hidden tab stops the game.
    if (kInBrowser)
        return s.initialized && !s.visible;
    return s.initialized && !s.options.headless && (!s.focused || !s.visible);
}

void WaitWhilePaused()
{
    State& s = S();
    while (ShouldPause() && !s.quit)
    {
        SDL_WaitEventTimeout(nullptr, 100);
        PumpEvents();
    }
    s.resumed = true;
}

void ResumeClock() { S().resumed = true; }

int RunFrames(std::function<int()> frame, std::function<void(bool)> paused)
{
#ifdef __EMSCRIPTEN__
    platform::web::RunFrames(std::move(frame), std::move(paused));
#endif
    for (;;)
    {
        if (QuitRequested())
            return 0;
        if (ShouldPause())
        {
            if (paused)
                paused(true);
            WaitWhilePaused();
            if (paused)
                paused(false);
            continue;
        }
        if (int status = frame(); status >= 0)
            return status;
    }
}

void SetFullscreen(bool fullscreen)
{
    State& s = S();
    if (!s.window || s.options.headless || fullscreen == s.fullscreen)
        return;
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        s.fullscreen = fullscreen;
    else
        Debug::LogWarning(std::string("cannot change to ") + (fullscreen ? "fullscreen: " : "windowed: ") +
                          SDL_GetError());
    UpdateDrawable();
}

bool IsFullscreen() { return S().fullscreen; }
void SetTargetFrameRate(int fps)
{
    State& s = S();
    int next = std::max(-1, fps);
    if (s.window && !s.options.headless && (next == 0) != (s.targetFps == 0))
        ApplySwapInterval(s.options.vsync && next != 0);
    s.targetFps = next;
}
int TargetFrameRate() { return S().targetFps; }
int DisplayRefreshRate() { return S().refreshRate; }

void SetFrameSize(int width, int height)
{
    State& s = S();
    if (!s.options.headless)
        return;
    s.headlessSurface.width = std::max(1, width);
    s.headlessSurface.height = std::max(1, height);
    Screen::SetSize(s.headlessSurface.width, s.headlessSurface.height, 96.0f);
    InputFeed::WindowSize(s.headlessSurface.width, s.headlessSurface.height);
}
} // namespace Platform
} // namespace sky
