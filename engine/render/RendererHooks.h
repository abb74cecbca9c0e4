#pragma once
// Private: how the static Graphics entry points reach the one live renderer. The renderer
// fills these in while it exists and clears them when it goes.

#include <functional>
#include <string>

#include "engine/render/Graphics.h"

namespace sky
{
struct RendererHooks
{
    std::function<bool(const std::string&)> requestScreenshot;
    std::function<std::string(const std::string&)> renderFrameToPng;
    Graphics::FrameStats stats;
    static RendererHooks& Get()
    {
        static RendererHooks h;
        return h;
    }
};
} // namespace sky
