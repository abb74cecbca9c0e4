// The frame's targets: a single-sampled colour texture the finished frame is read from and
// presented from, and in front of it a multisampled one when the quality level asks for it.
// A window without anti-aliasing is drawn into directly, when its framebuffer has a depth
// buffer: no copy of the whole frame each frame (a few milliseconds on a software
// rasteriser, and the copy's own shaders compiled in the first frame), and no frame-sized
// colour and depth targets of our own.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

void RenderSystem::Impl::EnsureTargets(int w, int h, int samples)
{
    if (samples > 0)
    {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(samples, static_cast<int>(maxSamples));
    }
    const bool window = samples == 0 && surface && surface->Presents() && WindowHasDepth();
    if ((final.fbo || final.window) && final.window == window && final.width == w && final.height == h &&
        scene.samples == samples && (samples == 0) == (scene.fbo == 0))
        return;
    scene.Release();
    final.Release();
    hasFrame = false;
    if (window)
    {
        final.window = true;
        final.width = w;
        final.height = h;
        return;
    }

    final.width = w;
    final.height = h;
    glGenFramebuffers(1, &final.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, final.fbo);
    glGenTextures(1, &final.color);
    final.colorIsTexture = true;
    glBindTexture(GL_TEXTURE_2D, final.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, final.color, 0);
    glGenRenderbuffers(1, &final.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, final.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, final.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("the renderer's frame target is incomplete");

    if (samples > 0)
    {
        scene.width = w;
        scene.height = h;
        scene.samples = samples;
        glGenFramebuffers(1, &scene.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        glGenRenderbuffers(1, &scene.color);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.color);
        glGenRenderbuffers(1, &scene.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            Debug::LogWarning("multisampled frame target unavailable; drawing without anti-aliasing");
            scene.Release();
        }
    }
}

bool RenderSystem::Impl::WindowHasDepth()
{
    if (windowDepthBits < 0)
    {
        GLint type = GL_NONE, bits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                  &bits);
        // A driver that cannot say is drawn for through our own targets.
        while (glGetError() != GL_NO_ERROR)
            bits = 0;
        windowDepthBits = bits;
    }
    return windowDepthBits >= 16;
}
} // namespace sky
