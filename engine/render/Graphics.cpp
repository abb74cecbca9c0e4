#include "engine/render/Graphics.h"

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace sky::Graphics
{
namespace
{
std::vector<DrawList2D>& Queue()
{
    static std::vector<DrawList2D> q;
    return q;
}
uint64_t g_QueueFrame = 0;
bool g_RedrawRequested = false;
} // namespace

void RequestRedraw() { g_RedrawRequested = true; }

bool TakeRedrawRequest()
{
    bool r = g_RedrawRequested;
    g_RedrawRequested = false;
    return r;
}

void SubmitOverlay(DrawList2D list)
{
    // The renderer drains the queue when it draws; frames it does not draw (no renderer, or
    // one that draws only some frames) leave their lists behind: keep only this frame's.
    if (g_QueueFrame != Time::frameCount())
        Queue().clear();
    g_QueueFrame = Time::frameCount();
    if (!list.Empty())
        Queue().push_back(std::move(list));
}

uint64_t OverlaysFrame() { return g_QueueFrame; }

const std::vector<DrawList2D>& PendingOverlays() { return Queue(); }

void ClearOverlays() { Queue().clear(); }

bool RequestScreenshot(const std::string& path)
{
    RenderSystem* r = RenderSystem::Current();
    if (!r)
        return false;
    r->RequestScreenshot(path);
    return true;
}

Status RenderFrameToPng(const std::string& path)
{
    RenderSystem* r = RenderSystem::Current();
    if (!r)
        return Fail("no renderer is running (Platform::Init creates one)");
    r->RenderFrame();
    return r->WritePng(path);
}

std::shared_ptr<Texture> ReadFrame()
{
    RenderSystem* r = RenderSystem::Current();
    return r ? r->ReadFrame() : nullptr;
}

FrameStats LastFrameStats()
{
    RenderSystem* r = RenderSystem::Current();
    return r ? r->Stats() : FrameStats{};
}
} // namespace sky::Graphics
