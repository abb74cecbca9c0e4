// A look at the renderer: builds the demo island, runs a few frames headless (or in a window
// with --window) and writes screenshots. Usage: render_demo [--window] [OUT_PREFIX] [WxH]

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tests/engine/render/DemoScene.h"

using namespace sky;

// Returns 1 only when the platform can't start. A picture that can't be written shows as error
// text on its printed line, and the run goes on to the next one.
int main(int argc, char** argv)
{
    bool window = false;
    std::string prefix = "/tmp/skyward_demo";
    int w = 1280, h = 720;
    // Arguments may come in any order, and a later one overrides an earlier one of its kind.
    // 640x360 fills both w and h, so sscanf returns 2; text that doesn't begin with a number
    // becomes the output prefix.
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--window"))
            window = true;
        else if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2)
            ;
        else
            prefix = argv[i];
    }
    PlatformOptions o;
    o.headless = !window;
    o.width = w;
    o.height = h;
    if (std::string err = Platform::Init(o).Error(); !err.empty())
    {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    UI::Init();
    World::AddSystem(Platform::Renderer());
    std::printf("backend %s\n", Platform::BackendName().c_str());
    test::DemoScene s = test::BuildDemoScene();

    // A corner of a flight interface, to see the overlay over the scene.
    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    auto* pr = panel->AddComponent<RectTransform>();
    // Both anchors and the pivot sit at the top-left corner, so (30, -30) puts the panel's own
    // top-left corner 30 units in from the left and 30 down from the top.
    pr->SetAnchors({0, 1}, {0, 1});
    pr->SetPivot({0, 1});
    pr->SetAnchoredPosition({30, -30});
    pr->SetSizeDelta({360, 120});
    panel->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.45f));
    GameObject* label = GameObject::Create("Speed");
    label->transform()->SetParent(panel->transform(), false);
    auto* lr = label->AddComponent<RectTransform>();
    // Anchored to all four edges, so the size delta is added to the panel's size: 360 - 30 by 120
    // - 20 leaves 330 by 100 for the text.
    lr->SetAnchors({0, 0}, {1, 1});
    lr->SetSizeDelta({-30, -20});
    auto* text = label->AddComponent<Text>();
    text->SetText("SPEED 182  ALT 75\nRing 1 of 5");
    text->SetFontSize(40);
    text->SetColor(Color::White());
    int frames = window ? 100000 : 90;
    for (int i = 0; i < frames && !Platform::QuitRequested(); ++i)
    {
        if (Platform::ShouldPause())
            Platform::WaitWhilePaused();
        World::Tick(Platform::NextFrameDelta());
        // A fixed step per frame, not scaled by the delta: 90 headless frames move the aircraft 27
        // units.
        s.aircraft->transform()->Translate({0, 0, 0.3f});
    }
    std::string path = prefix + "_day.png";
    std::string err = Graphics::RenderFrameToPng(path).Error();
    std::printf("%s %s (draw calls %d, triangles %d)\n", path.c_str(), err.c_str(),
                Graphics::LastFrameStats().drawCalls, Graphics::LastFrameStats().triangles);

    // Night: dark sky with stars, a moon, dim blue ambient and the lights of the airfield.
    Material night = Material::Sky(Color(0.01f, 0.02f, 0.06f), Color(0.06f, 0.09f, 0.16f), Color(0.02f, 0.03f, 0.05f));
    night.stars = 1;
    night.sunColor = Color(0.8f, 0.85f, 1.0f);
    night.sunSize = 1.2f;
    RenderSettings::SetSkybox(night);
    RenderSettings::SetAmbientLight(Color(0.10f, 0.12f, 0.2f));
    s.sun->GetComponent<Light>()->color = Color(0.25f, 0.3f, 0.45f);
    for (int i = 0; i < 8; ++i)
    {
        GameObject* l = GameObject::Create("RunwayLight");
        // i % 2 picks the side and i / 2, a whole number, the row: i = 5 gives x = 17 and z = -880
        // + 2 * 90 = -700.
        l->transform()->SetPosition({i % 2 ? 17.0f : -17.0f, 9, -880.0f + (i / 2) * 90.0f});
        auto* light = l->AddComponent<Light>();
        light->type = LightType::point;
        light->color = Color(1.0f, 0.8f, 0.45f);
        light->intensity = 1.5f;
        light->range = 60;
        light->halo = true;
        light->haloSize = 6;
    }
    // One frame runs with the new sky and lights before the picture is taken.
    World::Tick(1 / 60.0f);
    path = prefix + "_night.png";
    err = Graphics::RenderFrameToPng(path).Error();
    std::printf("%s %s\n", path.c_str(), err.c_str());

    // Down on the airfield at night: the runway lights and their glow.
    s.camera->transform()->SetPosition({-30, 14, -960});
    // The position is set first, because the direction to the target depends on where the camera
    // stands.
    s.camera->transform()->LookAt({0, 8, -700});
    World::Tick(1 / 60.0f);
    path = prefix + "_runway_night.png";
    err = Graphics::RenderFrameToPng(path).Error();
    std::printf("%s %s\n", path.c_str(), err.c_str());
    World::Clear();
    Platform::Shutdown();
    return 0;
}
