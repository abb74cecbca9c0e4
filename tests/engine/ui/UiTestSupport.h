#pragma once
// Shared fixture for the interface tests: an empty world, a window of a chosen size, the UI
// system running, and a stand-in for the platform that opens each input frame and feeds the
// pointer changes a test queues (positions in screen pixels, y up, as the UI reports them).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace sky::test
{
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Clear();
        Input::Reset();
        Log::SetStderr(false);
        Window(1920, 1080);
        World::AddSystem(&m_Feeder);
        UI::Init();
        Graphics::ClearOverlays();
    }
    void TearDown() override
    {
        UI::Shutdown();
        World::RemoveSystem(&m_Feeder);
        World::Clear();
        Input::Reset();
        Graphics::ClearOverlays();
        Log::SetStderr(true);
    }

    void Window(int w, int h)
    {
        m_Height = h;
        InputFeed::WindowSize(w, h);
    }

    static void Frame()
    {
        World::Tick(1.0f / 60.0f);
        Graphics::ClearOverlays();
    }

    // Pointer changes for the next frame. Positions are screen pixels, y up.
    void Down(int id, Vector2 p)
    {
        m_Feeder.queue.push_back([=, this] {
            if (id == -1)
            {
                InputFeed::MouseMove(p.x, m_Height - p.y);
                InputFeed::MouseButton(MouseButton::Left, true);
            }
            else
                InputFeed::FingerDown(id, p.x, m_Height - p.y);
        });
    }
    void MoveTo(int id, Vector2 p)
    {
        m_Feeder.queue.push_back([=, this] {
            if (id == -1)
                InputFeed::MouseMove(p.x, m_Height - p.y);
            else
                InputFeed::FingerMove(id, p.x, m_Height - p.y);
        });
    }
    void Up(int id)
    {
        m_Feeder.queue.push_back([=] {
            if (id == -1)
                InputFeed::MouseButton(MouseButton::Left, false);
            else
                InputFeed::FingerUp(id);
        });
    }
    // A tap within one frame.
    void Tap(Vector2 p, int id = 1)
    {
        Down(id, p);
        Up(id);
        Frame();
    }

public:
    static GameObject* MakeCanvas(const std::string& name = "Canvas", Vector2 reference = {1920, 1080},
                                  float match = 1.0f)
    {
        GameObject* go = GameObject::Create(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->SetReferenceResolution(reference);
        c->SetMatchWidthOrHeight(match);
        return go;
    }

    static GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 pivot, Vector2 position, Vector2 size)
    {
        GameObject* go = GameObject::Create(name);
        RectTransform* rt = go->AddComponent<RectTransform>();
        go->transform()->SetParent(parent->transform(), false);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go;
    }

    // A centred element of the given size at an anchored position from the parent's centre.
    static GameObject* MakeBox(const std::string& name, GameObject* parent, Vector2 position, Vector2 size)
    {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    static Image* MakeImage(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                            Color color = Color::White())
    {
        Image* img = MakeBox(name, parent, position, size)->AddComponent<Image>();
        img->SetColor(color);
        return img;
    }

    static Button* MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int* clicks)
    {
        Image* img = MakeImage(name, parent, position, size);
        Button* b = img->gameObject()->AddComponent<Button>();
        if (clicks)
            b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Centre of the 1920 x 1080 screen plus an offset (the default window).
    static Vector2 Centre(Vector2 offset = {}) { return Vector2(960, 540) + offset; }

protected:
    // Stands in for the platform layer: starts each input frame, then feeds what was queued.
    struct Feeder : System
    {
        std::vector<std::function<void()>> queue;
        void PollInput() override
        {
            InputFeed::BeginFrame();
            auto q = std::move(queue);
            queue.clear();
            for (auto& f : q)
                f();
        }
    } m_Feeder;
    int m_Height = 1080;
};

// Area of the triangles of a draw list (window pixels).
inline float DrawnArea(const DrawList2D& list, size_t firstIndex = 0)
{
    float area = 0;
    for (size_t i = firstIndex; i + 2 < list.indices.size(); i += 3)
    {
        Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                c = list.vertices[list.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}
} // namespace sky::test
