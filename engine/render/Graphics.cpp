#include "engine/render/Graphics.h"

#include "engine/render/RendererHooks.h"

namespace sky::Graphics
{
namespace
{
std::vector<DrawList2D>& Queue()
{
    static std::vector<DrawList2D> q;
    return q;
}
} // namespace

void SubmitOverlay(DrawList2D list)
{
    if (list.Empty())
        return;
    Queue().push_back(std::move(list));
}

const std::vector<DrawList2D>& PendingOverlays() { return Queue(); }

void ClearOverlays() { Queue().clear(); }

bool RequestScreenshot(const std::string& path)
{
    RendererHooks& h = RendererHooks::Get();
    if (!h.requestScreenshot)
        return false;
    return h.requestScreenshot(path);
}

std::string RenderFrameToPng(const std::string& path)
{
    RendererHooks& h = RendererHooks::Get();
    if (!h.renderFrameToPng)
        return "no renderer is running (create a Renderer after Platform::Init)";
    return h.renderFrameToPng(path);
}

FrameStats LastFrameStats() { return RendererHooks::Get().stats; }
} // namespace sky::Graphics
