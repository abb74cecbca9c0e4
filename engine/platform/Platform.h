#pragma once
// The platform layer: the window (or the offscreen frame), its GL ES 3.0 context, events
// and time.
//
// Start-up order in the app: Platform::Init (creates the window or the offscreen context,
// the renderer, and adds the platform's input system to the World, which every frame
// pumps the window system's events into engine/input), then UI::Init, then
// World::AddSystem(Platform::Renderer()) so the renderer draws last in the frame. Then
// Platform::RunFrames runs the frame loop: each frame World::Tick(Platform::NextFrameDelta());
// while Platform::ShouldPause() (the window is hidden or has lost focus; in the browser, the
// tab is hidden) no frame runs, so the game clock stands still. Platform::Shutdown() takes the
// systems out of the World and closes everything; Init may then be called again.
//
// In the browser the page owns the loop: RunFrames hands the frame to the browser, which
// calls it once per display frame, and never returns.
//
// Headless runs use SDL's offscreen video driver with an EGL context (Mesa's llvmpipe where
// there is no GPU), or an EGL surfaceless context when SDL cannot make one; frames stay in
// the renderer (Graphics::ReadFrame, screenshots).

#include <functional>
#include <string>

#include "engine/core/Result.h"

namespace sky
{
class RenderSystem;

struct PlatformOptions
{
    bool headless = false;
    int width = 1280; // window size in logical pixels (headless: the frame size)
    int height = 720;
    bool fullscreen = false; // desktop-sized borderless fullscreen
    bool vsync = true;       // where the driver gives it; off when fps is 0
    int fps = -1;            // frame rate cap: -1 the display's refresh rate, 0 uncapped, N frames a second
    bool highDpi = true;
    std::string title = "Skyward";
    bool createRenderer = true;
    float headlessFrameTime = 1.0f / 60.0f; // what NextFrameDelta returns when headless
    // Headless only: a desktop OpenGL context (EGL surfaceless) in place of GL ES, so that the
    // renderer can count fragments and primitives per frame (benchmarks; Graphics::FrameStats).
    bool pipelineStatistics = false;
};

namespace Platform
{
// Fails with why the window or the context could not be made.
Status Init(const PlatformOptions& options);
void Shutdown();
bool IsInitialized();
bool IsHeadless();
// Hands a web address to the desktop's own opener (the browser), without a shell. Checking
// what may be opened is the caller's business. Fails (opening nothing) in a headless run or
// when the desktop has no opener.
Status OpenUrl(const std::string& url);
// "sdl-window", "sdl-offscreen" or "egl-surfaceless"; empty before Init.
const std::string& BackendName();
// The renderer made by Init (null with createRenderer off or before Init).
RenderSystem* Renderer();

// Handles the pending window-system events now (the platform's input system does this at
// the start of every frame). Returns false once the player asked to close the window.
bool PumpEvents();
bool QuitRequested();
// A player who started the game from a desktop sees no terminal: a message that stops the game
// before its window opens is also shown in a small window of its own, where a display is there.
void ShowStartupError(const std::string& message);
void RequestQuit();
// Shows the frame in the window, then waits as needed so frames come no faster than the
// target rate (the renderer calls this; headless: nothing).
void Present();
// For a frame the renderer did not draw (nothing on screen changed): sleeps until the next
// frame is due, waking at once when input arrives (headless: nothing).
void IdleFrame();

// Seconds from an arbitrary start, monotonic.
double Now();
// Real seconds since the previous call, leaving out time spent paused; the fixed frame time
// when headless.
float NextFrameDelta();

bool HasFocus();
bool IsVisible();
// The window is hidden, minimised or in the background: the game should not advance.
bool ShouldPause();
// Sleeps, handling events, until the game should run again or the player quits.
void WaitWhilePaused();
// Calls frame() once per frame until it returns an exit status (0 or more) or the player
// quits (status 0), waiting while ShouldPause() with paused(true) before the wait and
// paused(false) after it; returns that status. (In the browser the page holds the sound itself
// while its tab is hidden, when no code of the game runs.)
int RunFrames(std::function<int()> frame, std::function<void(bool)> paused = {});

void SetFullscreen(bool fullscreen);
bool IsFullscreen();
// Frames per second to cap at: -1 the display's refresh rate (the default), 0 no cap (and no
// vertical sync: benchmarks), N at most N a second.
void SetTargetFrameRate(int fps);
int TargetFrameRate();
int DisplayRefreshRate();
// Headless only: changes the offscreen frame size (a screenshot size).
void SetFrameSize(int width, int height);
} // namespace Platform
} // namespace sky
