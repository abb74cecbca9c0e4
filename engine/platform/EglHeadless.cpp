/*
 * Makes an OpenGL context current without a window, so the headless runs can render on a machine
 * with no desktop. Create opens and initialises a display, then either builds an OpenGL ES 3.0
 * context itself or hands over to CreateDesktop for a 4.3 core one. Both return an empty string on
 * success and otherwise the reason for the failure. A failed call can leave the display and
 * context in the members, so the caller runs Destroy afterwards, as InitHeadless does.
 */
#include "engine/platform/detail/EglHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace sky::platform
{
namespace
{
EGLDisplay OpenDisplay()
{
    // Asked without a display, EGL lists its client extensions, or returns null if it has none to
    // list, hence the null test before strstr.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The extension string has to agree as well, because eglGetProcAddress may return a non-null
    // pointer for a function the driver does not support.
    if (ext && getPlatformDisplay && std::strstr(ext, "EGL_MESA_platform_surfaceless"))
    {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
        if (d != EGL_NO_DISPLAY)
            return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
} // namespace

std::string EglHeadless::Create(bool desktopGl)
{
    // A repeated call releases the earlier display and context first, since the members hold just
    // one set.
    Destroy();
    EGLDisplay d = OpenDisplay();
    if (d == EGL_NO_DISPLAY)
        return "no EGL display";
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor))
        return "eglInitialize failed";
    // Stored only once initialised; from here on Destroy can clean up after any early return.
    m_Display = d;
    if (desktopGl)
        return CreateDesktop();
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return "EGL cannot bind OpenGL ES";
    // clang-format off
    const EGLint withPbuffer[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE,        8,                  EGL_GREEN_SIZE,   8,
                                  EGL_BLUE_SIZE,       8,                  EGL_ALPHA_SIZE,   8,
                                  EGL_NONE};
    // clang-format on
    const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count decides.
    bool pbuffer = eglChooseConfig(d, withPbuffer, &config, 1, &count) && count > 0;
    if (!pbuffer && !(eglChooseConfig(d, anySurface, &config, 1, &count) && count > 0))
        return "no EGL configuration for OpenGL ES 3";
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT)
        return "eglCreateContext (OpenGL ES 3.0) failed";
    m_Context = ctx;
    EGLSurface surface = EGL_NO_SURFACE;
    // Without a pbuffer, surface stays EGL_NO_SURFACE and the context is made current with no
    // surface at all.
    if (pbuffer)
    {
        const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(d, config, size);
    }
    m_Surface = surface;
    if (!eglMakeCurrent(d, surface, surface, ctx))
        return "eglMakeCurrent failed";
    return {};
}

std::string EglHeadless::CreateDesktop()
{
    EGLDisplay d = static_cast<EGLDisplay>(m_Display);
    // The bound API decides which kind of context eglCreateContext makes, so this comes first.
    if (!eglBindAPI(EGL_OPENGL_API))
        return "EGL cannot bind desktop OpenGL";
    // The explicit 0 matters: left out, EGL_SURFACE_TYPE defaults to requiring window support.
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(d, attribs, &config, 1, &count) || count == 0)
        return "no EGL configuration for desktop OpenGL";
    // 4.3 runs the game's "#version 300 es" shaders (ES 3 compatibility).
    const EGLint ctxAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT)
        return "eglCreateContext (desktop OpenGL 4.3 core) failed";
    m_Context = ctx;
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx))
        return "eglMakeCurrent failed";
    return {};
}

void EglHeadless::Destroy()
{
    if (!m_Display)
        return;
    EGLDisplay d = static_cast<EGLDisplay>(m_Display);
    // A context that is still current would outlive eglDestroyContext, so it is released first.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Surface)
        eglDestroySurface(d, static_cast<EGLSurface>(m_Surface));
    if (m_Context)
        eglDestroyContext(d, static_cast<EGLContext>(m_Context));
    eglTerminate(d);
    // Cleared members turn a second Destroy into a no-op.
    m_Display = m_Context = m_Surface = nullptr;
}
} // namespace sky::platform
