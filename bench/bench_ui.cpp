// What the interface costs per frame: a HUD-sized tree laid out, hit-tested and drawn, with
// and without labels that change every frame (the speed and altitude read-outs).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace sky
{
namespace
{
// Makes a child with a given size and position. Passing false to SetParent keeps the local values
// as they are, and the size and position are set once the parent is known.
GameObject* Element(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size)
{
    GameObject* go = GameObject::Create(name);
    RectTransform* rt = go->AddComponent<RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

// `groups` panels, each a sliced image with a label and a round button: 4 elements a group.
std::vector<Text*> BuildHud(int groups)
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so every build starts from an empty world and fresh input.
    World::Clear();
    Input::Reset();
    InputFeed::WindowSize(2400, 1080);
    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<Canvas>();
    std::vector<Text*> labels;
    for (int i = 0; i < groups; ++i)
    {
        // Eight panels to a row, 220 apart across and 110 apart between rows: i = 10 is column 2
        // of row 1, at (-360, -290). Forty groups fill five rows.
        Vector2 at(-800.0f + (i % 8) * 220.0f, -400.0f + (i / 8) * 110.0f);
        GameObject* panel = Element("Panel", canvas, at, {200, 100});
        Image* bg = panel->AddComponent<Image>();
        bg->SetSprite("rounded");
        bg->SetType(Image::Type::Sliced);
        Text* t = Element("Label", panel, {-30, 0}, {130, 80})->AddComponent<Text>();
        t->SetText("Speed " + std::to_string(i));
        t->SetFontSize(28);
        labels.push_back(t);
        GameObject* b = Element("Button", panel, {65, 0}, {60, 60});
        b->AddComponent<Image>()->SetSprite("circle");
        b->AddComponent<Button>();
    }
    return labels;
}

void BM_StaticHud(benchmark::State& state)
{
    // The labels are not kept, since no text changes here; BM_HudWithChangingLabels is the
    // counterpart that rewrites them.
    BuildHud(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        InputFeed::BeginFrame();
        UI::ProcessInputNow();
        UI::DrawNow();
        Graphics::ClearOverlays();
        benchmark::DoNotOptimize(UI::LastDrawList().vertices.data());
    }
    // Read before World::Clear, while the last frame's draw list still describes this HUD.
    state.counters["vertices"] = static_cast<double>(UI::LastDrawList().vertices.size());
    World::Clear();
}
BENCHMARK(BM_StaticHud)->Arg(10)->Arg(40);

void BM_HudWithChangingLabels(benchmark::State& state)
{
    std::vector<Text*> labels = BuildHud(40);
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        // The argument is the number of labels rewritten per frame and indexes labels directly, so
        // it must not exceed the 40 built above. The number grows with the frame, so no label
        // repeats its last text: label 0 shows "1001 m", then "1002 m".
        for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
            labels[i]->SetText(std::to_string(1000 + frame + i) + " m");
        InputFeed::BeginFrame();
        UI::ProcessInputNow();
        UI::DrawNow();
        Graphics::ClearOverlays();
    }
    World::Clear();
}
BENCHMARK(BM_HudWithChangingLabels)->Arg(4)->Arg(40);

// Times input handling alone: the loop moves two held fingers over the 40-group HUD and draws
// nothing.
void BM_TwoFingersDragging(benchmark::State& state)
{
    BuildHud(40);
    InputFeed::BeginFrame();
    // Both fingers go down once, outside the timed loop, so that each later move continues a touch
    // already begun.
    InputFeed::FingerDown(1, 400, 900);
    InputFeed::FingerDown(2, 2000, 900);
    UI::ProcessInputNow();
    float x = 0;
    for (auto _ : state)
    {
        // x climbs by 3 to 102, the first value above 100, then returns to 0, a cycle of 35
        // frames. Finger 1 follows it along x and finger 2 along y, so both positions change in
        // every frame.
        x = x > 100 ? 0 : x + 3;
        InputFeed::BeginFrame();
        InputFeed::FingerMove(1, 400 + x, 900);
        InputFeed::FingerMove(2, 2000, 900 - x);
        UI::ProcessInputNow();
    }
    World::Clear();
}
BENCHMARK(BM_TwoFingersDragging);
} // namespace
} // namespace sky
