/*
 * Checks that interface files written as JSON become working objects. Each test gets an empty
 * temporary folder as the content root, writes its own file there and loads it through the same
 * calls a game would use. The first test follows one HUD through layout, drawing, slider and
 * button calls; the others look at the error for a wrong field and at sprite lookup. The content
 * root is shared by the whole process, so it is put back after every test.
 */
#include "UiTestSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/content/Content.h"
#include "engine/render/ImageIO.h"
#include "engine/ui/Sprite.h"

namespace sky::test
{
namespace
{
namespace fs = std::filesystem;

// A small HUD as a designer writes it: canvas, panel, image, text, button and slider.
const char* kHud = R"({"object": {
  "name": "HUD",
  "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
  "children": [
    {"name": "TopBar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]},
      {"type": "Image", "sprite": "rounded", "imageType": "Sliced", "color": "#00000080"}],
     "children": [
      {"name": "Objective", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-320, -20]},
        {"type": "Text", "text": "Fly through the <color=#FFC400>rings</color>", "fontSize": 40,
         "alignment": "MiddleLeft", "raycastTarget": false}]},
      {"name": "Pause", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
         "anchoredPosition": [-20, 0], "sizeDelta": [100, 100]},
        {"type": "Image", "sprite": "circle", "color": "#FFFFFFE0"},
        {"type": "Button", "onClick": [{"target": "HUD/PausePanel", "method": "SetActive", "argument": "true"}]}]}]},
    {"name": "Fuel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [40, 40], "sizeDelta": [160, 160]},
      {"type": "Image", "sprite": "ring", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
       "fillAmount": 0.75, "color": "#40E070"}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 40]},
      {"type": "Image", "sprite": "pill", "imageType": "Sliced", "color": "#303030"},
      {"type": "Slider", "fillRect": "./Fill", "handleRect": "./Handle Area/Handle", "value": 0.5,
       "onValueChanged": [{"target": "HUD/Fuel", "component": "Image", "method": "SetFillAmount"}]}],
     "children": [
      {"name": "Fill", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "sprite": "pill", "imageType": "Sliced", "color": "#FFC400", "raycastTarget": false}]},
      {"name": "Handle Area", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0]}],
       "children": [
        {"name": "Handle", "components": [
          {"type": "RectTransform", "sizeDelta": [40, 0]},
          {"type": "Image", "sprite": "circle"}]}]}]},
    {"name": "PausePanel", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "alpha": 0.9},
      {"type": "Image", "color": "#000000B0"}]}
  ]}})";

class ContentHudTest : public UiTest
{
protected:
    fs::path dir;
    void SetUp() override
    {
        UiTest::SetUp();
        // The type names in the files, such as Canvas or Slider, have to be registered before a
        // prefab is instantiated.
        RegisterUiTypes();
        dir = fs::temp_directory_path() / ("skyward-ui-content-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Content::SetRoot(dir.string());
    }
    void TearDown() override
    {
        // The root goes back to the installed content before the folder is deleted, so it never
        // points at a folder that is gone.
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    GameObject* Load(const char* json)
    {
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before Prefab::Load reads it.
        std::ofstream(dir / "hud.json") << json;
        auto prefab = Prefab::Load("hud");
        EXPECT_TRUE(prefab) << prefab.Error();
        // The first star opens the result, the second the shared pointer in it. A failed load
        // gives null, which the caller has to check.
        return prefab ? Instantiate(**prefab) : nullptr;
    }
};

TEST_F(ContentHudTest, AHudFromAContentFileLaysOutDrawsAndResponds)
{
    ASSERT_NE(Load(kHud), nullptr);
    GameObject* pause = UI::FindByName("HUD/TopBar/Pause");
    ASSERT_NE(pause, nullptr);
    Rect r = pause->GetComponent<RectTransform>()->screenRect();
    // The bar takes the top 120 units, so its middle is at y = 1020 and the button, 100 high,
    // begins at 970 = 1080 - 110. Its right edge is 20 in from 1920, so it begins at x = 1800.
    EXPECT_EQ(r, (Rect{1920 - 120, 1080 - 110, 100, 100}));

    Slider* volume = UI::FindByName("Volume")->GetComponent<Slider>();
    ASSERT_NE(volume->fillRect(), nullptr);
    ASSERT_NE(volume->handleRect(), nullptr);
    EXPECT_EQ(volume->handleRect()->gameObject()->GetName(), "Handle");
    Frame();
    EXPECT_NEAR(volume->handleRect()->position().x, 960, 1e-3f);

    // The slider drives the fuel gauge through its content-declared call.
    Image* fuel = UI::FindByName("Fuel")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(fuel->fillAmount(), 0.75f);
    // The handle's area is 400 - 40 = 360 wide, from -180 to 180 around the centre. A tap at 90
    // gives (90 + 180) / 360 = 0.75.
    Tap(Centre({90, -300}));
    EXPECT_NEAR(volume->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fuel->fillAmount(), 0.75f, 1e-4f);
    // The gauge already stood at 0.75 in the file, so it is this second tap, to (-90 + 180) / 360
    // = 0.25, that shows the slider moving it.
    Tap(Centre({-90, -300}));
    EXPECT_NEAR(fuel->fillAmount(), 0.25f, 1e-4f);

    // The label is drawn with its tagged word in amber.
    Text* objective = UI::FindByName("Objective")->GetComponent<Text>();
    int amber = 0;
    for (const Text::Glyph& g : objective->glyphs())
        amber += g.color.ToRGBA32() == 0xFFC400FFu ? 1 : 0;
    // One glyph for each letter of "rings", the only word inside the colour tag.
    EXPECT_EQ(amber, 5);

    ASSERT_TRUE(UI::Press(pause));
    Frame();
    GameObject* panel = GameObject::Find("PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    // The panel is stretched over the whole canvas and is its last child, so it lies on top at the
    // screen's centre.
    EXPECT_EQ(UI::Raycast(Centre()), panel) << "the open panel covers the HUD";
}

TEST_F(ContentHudTest, BadUiFieldsNameThePlace)
{
    std::ofstream(dir / "bad.json") << R"({"object": {"name": "HUD", "components": [{"type": "Canvas"}],
        "children": [{"name": "Gauge", "components": [{"type": "Image", "fillMethod": "Spiral"}]}]}})";
    auto loaded = Prefab::Load("bad");
    // Loading succeeds, because the wrong value is only noticed when the objects are built.
    ASSERT_TRUE(loaded) << loaded.Error();
    std::shared_ptr<Prefab> prefab = *loaded;
    std::vector<std::string> errors;
    // The sink holds a reference to errors, so it is removed again before that vector goes away.
    int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error)
            errors.emplace_back(m);
    });
    EXPECT_EQ(Instantiate(*prefab), nullptr);
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Gauge\".components[0] (Image).fillMethod"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'Spiral' is not one of Horizontal, Vertical, Radial360"), std::string::npos) << errors[0];
    EXPECT_EQ(GameObject::Find("HUD"), nullptr) << "nothing of a bad file stays";
}
// A sprite file is read from the content folder in use (--content-dir, or the installed one),
// by the same PNG reader as the renderer's textures.
TEST_F(ContentHudTest, SpritesComeFromTheContentFolderInUse)
{
    fs::create_directories(dir / "sprites");
    // Three pixels by two, four bytes each: red, green and blue in the first row, dark grey in the
    // second.
    const uint8_t pixels[3 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                       9,   9, 9, 255, 9, 9,   9, 255, 9, 9, 9,   255};
    ASSERT_TRUE(render::WritePng((dir / "sprites" / "OnlyHereBadge.png").string(), 3, 2, pixels).IsOk());
    // Asked for by name alone, without folder or extension.
    std::shared_ptr<const Sprite> s = Sprites::Get("OnlyHereBadge");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size().x, 3);
    EXPECT_EQ(s->size().y, 2);
    // Pixel 1 starts at byte 4, and its green value is the byte after that: index 5.
    EXPECT_EQ(s->texture->Pixels()[4 * 1 + 1], 255); // the second pixel is green
}
} // namespace
} // namespace sky::test
