// The two languages: every player-facing text in both, the game's own Chinese texts exactly as
// it gives them, a colour tag written without its "#" shown in its colour, the language
// setting switching every label at once, saved, and a first run taking the system's locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Texts.h"
#include "engine/ui/Text.h"
#include "hud/PauseMenuController.h"
#include "progress/PersistenGameData.h"
#include "support/GameScene.h"
#include "tutorials/TutorialController.h"

namespace sky::test
{
namespace
{
// Every test here changes the language or depends on it, and that is static state in Texts rather
// than part of the scene, so the fixture puts it back after each one.
class Languages : public GameScene
{
public:
    void TearDown() override
    {
        // Runs also when a test stopped at a failed ASSERT, so a test that ended in Chinese does
        // not hand that on to the next one.
        Texts::SetLanguage("en");
        GameScene::TearDown();
    }
};

// An environment variable set for one scope.
struct Env
{
    // A copy, because the destructor still needs the name when the scope ends.
    std::string name;
    std::string old;
    // Tells a variable that was unset from one set to an empty string; both leave `old` empty, but
    // they are restored differently.
    bool had;
    // A null value removes the variable for the scope, which is not the same as setting it to "".
    Env(const char* n, const char* value) : name(n)
    {
        // The pointer getenv returns may stop being valid once the environment changes, so the old
        // value is copied before setenv or unsetenv runs.
        const char* v = std::getenv(n);
        had = v != nullptr;
        old = v ? v : "";
        if (value)
            ::setenv(n, value, 1);
        else
            ::unsetenv(n);
    }
    // Puts back the value found at construction, or removes the variable if there was none.
    // Several of these in one scope are undone in reverse order.
    ~Env()
    {
        if (had)
            ::setenv(name.c_str(), old.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};
} // namespace

TEST_F(Languages, EveryTextHasBothVersionsAndTheGamesChineseIsExactlyAsGiven)
{
    // The content directory comes from the build. A file that cannot be opened makes the parse
    // throw, which fails the test.
    std::ifstream f(std::string(SKYWARD_CONTENT_DIR) + "/ui/texts.json");
    nlohmann::json j = nlohmann::json::parse(f);
    // Every text has its English version (the "texts" table; a Chinese text without one is
    // shown in English), and no English text is a Chinese one left untranslated.
    for (auto it = j["zh"].begin(); it != j["zh"].end(); ++it)
        EXPECT_TRUE(j["texts"].contains(it.key())) << it.key();
    for (auto it = j["texts"].begin(); it != j["texts"].end(); ++it)
    {
        const std::string v = it.value().get<std::string>();
        bool chinese = false;
        // Chinese is recognised by its UTF-8 lead byte: 0xE4 to 0xE9 begin the three-byte
        // characters U+4000 to U+9FFF, where the common ideographs lie. For example 降 is E9 99 8D.
        // Continuation bytes stay within 0x80 to 0xBF, so they cannot match by chance. Writing the
        // bound as i + 2 < size keeps it right for texts shorter than three bytes, where size - 2
        // would wrap around.
        for (size_t i = 0; i + 2 < v.size(); ++i)
            chinese = chinese || (static_cast<unsigned char>(v[i]) >= 0xE4 && static_cast<unsigned char>(v[i]) <= 0xE9);
        // One key may hold Chinese in the English table. The key and the text are printed, so a
        // failure names the entry to translate.
        EXPECT_TRUE(!chinese || it.key() == "Settings.LanguageZh") << it.key() << ": " << v;
    }
    // clang-format off
    const std::pair<const char*, const char*> given[] = {
        {"Tutorial.ThrottleAnimation", "滑动油门以控制 <color=#FFC400>飞机速度</color>"},
        {"Tutorial.JoyStickPitch", "向上或向下移动以使<color=#FFC400>飞机升高或降低</color>"},
        {"Tutorial.JoyStickRoll", "向左或向右移动以将飞机<color=#FFC400>横向</color>转动"},
        {"Tutorial.BoosterTutorial", "点击回环加速按钮以<color=#FFC400>执行机动动作</color>"},
        {"Tutorial.CameraRotationAnimation", "在屏幕中间拖动以<color=#FFC400>绕飞机旋转相机</color>"},
        {"Tutorial.ThrottleTakeOff", "把油门拉高以<color=#FFC400>加速飞机起飞</color>"},
        {"Tutorial.TakeOffJoyStick", "保持操纵杆向下以<color=#FFC400>抬起飞机</color>"},
        {"Tutorial.TakeOffTilt", "保持设备向上倾斜以<color=#FFC400>抬起飞机</color>"},
        {"Tutorial.ThrottleLanding", "拉下油门以<color=#FFC400>降低飞机着陆速度</color>"},
        {"Tutorial.LandingJoyStick", "保持操纵杆向上以<color=FFC400>降落飞机</color>"},
        {"Tutorial.BrakesAnimation", "点击刹车以<color=#FFC400>切换飞机刹车并停止飞机</color>"},
        {"Tutorial.SpeedMultiplierOn", "点击速度倍增按钮<color=#FFC400>切换</color>飞机速度倍增<color=#FFC400>开启</color>。"},
        {"Tutorial.SpeedMultiplierOff", "再次点击速度倍增按钮以<color=#FFC400>切换</color>飞机速度倍增<color=#FFC400>关闭</color>。"},
        {"Tutorial.TiltPitchAnimation", "Tilt to pull the <color=#FFC400>plane up or down</color>"},
        {"Tutorial.TiltRollAnimation", "Rotate to turn the plane <color=#FFC400>sideways</color> "},
        {"Tutorial.LandingTilt", "keep device tilt  Down Wards to <color=#FFC400>land the plane</color>  "},
        {"Tutorial.AltitudeTutorial", "Stay Low! Keep an Eye on the <color=#FFC400> Altitude Meter to Avoid Radars.</color>"},
        {"Tutorial.CrashBrakes", "<color=#FFC400>Emergency Landing! </color> Use Brake to <color=#FFC400>reduce speed, loose altitude & land safely!</color> "},
        {"Result.WinHeadline", "干得好，飞行员！"},
        {"Quest.Completed", "优秀工作，试飞任务完成"},
        {"Level.Number", "任务#"},
    };
    // clang-format on
    for (const auto& [k, text] : given)
        EXPECT_EQ(j["zh"][k].get<std::string>(), text) << k;
    // The English versions of the Chinese ones say the same in English.
    EXPECT_EQ(j["texts"]["Result.WinHeadline"].get<std::string>(), "Well done, pilot!");
    EXPECT_EQ(j["texts"]["Tutorial.LandingJoyStick"].get<std::string>().find("降"), std::string::npos);
}

// Uses the one given text whose tag reads color=FFC400, and checks the glyphs laid out rather than
// the string, since only they show which colour each character got.
TEST_F(Languages, AColourTagWithoutItsHashStillColoursThePrompt)
{
    StartMission("FirstFlight");
    // Stops here on failure, because the text fetched below would then be in the wrong language.
    ASSERT_TRUE(Texts::SetLanguage("zh"));
    TutorialController* t = TutorialController::Existing();
    t->PlayTutorial("LandingJoyStick", Texts::Get("Tutorial.LandingJoyStick"));
    Text* box = t->m_TutorialText->GetComponentInChildren<Text>();
    ASSERT_TRUE(box);
    // No frame runs between starting the prompt and reading its glyphs, so the layout is brought
    // up to date by hand.
    box->UpdateLayout();
    const Color amber = Color::FromBytes(0xFF, 0xC4, 0x00);
    // One element per code point, so each Chinese character is compared as a unit and not as three
    // bytes.
    std::u32string coloured, plain;
    for (const Text::Glyph& g : box->glyphs())
    {
        // Channels are floats, so they are compared with a tolerance. One byte step is 1/255,
        // about 0.0039, so 0.001 still tells neighbouring colours apart.
        bool isAmber = std::fabs(g.color.r - amber.r) < 1e-3f && std::fabs(g.color.g - amber.g) < 1e-3f &&
                       std::fabs(g.color.b - amber.b) < 1e-3f;
        (isAmber ? coloured : plain) += g.codepoint;
    }
    EXPECT_EQ(coloured, U"降落飞机");
    // Any piece of the tag drawn as text would land in one of the two strings and break its exact
    // match.
    EXPECT_EQ(plain, U"保持操纵杆向上以") << "no tag shown as text";
    t->StopTutorial();
}

TEST_F(Languages, TheSettingSwitchesEveryLabelAtOnceAndIsSaved)
{
    StartMission("FirstFlight");
    PauseMenuController* pause = PauseMenuController::Existing();
    ASSERT_TRUE(pause);
    Text* title = nullptr;
    // The label is looked up by key, which does not depend on the language, so the same object can
    // be read before and after each switch.
    for (Text* t : FindObjectsOfType<Text>())
        if (t->key() == "Fuel.Label")
            title = t;
    ASSERT_TRUE(title) << "the fuel gauge names its text by key";
    pause->SetLanguage("zh");
    EXPECT_EQ(Texts::Language(), "zh");
    EXPECT_EQ(title->text(), "燃油");
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "zh");
    pause->SetLanguage("en");
    EXPECT_EQ(title->text(), "FUEL");
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "en");
    // A refused language must leave both the running language and the saved one as they were, here
    // "en" from the step before.
    pause->SetLanguage("fr");
    EXPECT_EQ(Texts::Language(), "en") << "a language without texts changes nothing";
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "en");
}

TEST_F(Languages, AFirstRunTakesTheSystemLocaleAndASavedChoiceWins)
{
    // A null lcAll or lang means the variable is unset; an empty saved means that no choice is
    // stored. In the third row LC_ALL zh_TW wins over LANG en_US, and in the last the unknown "xx"
    // is passed over for the locale's "zh".
    struct Row
    {
        const char* lcAll;
        const char* lang;
        const char* saved;
        const char* chosen;
    };
    // clang-format off
    const Row rows[] = {
        {nullptr,        "zh_CN.UTF-8", "",   "zh"},
        {nullptr,        "en_GB.UTF-8", "",   "en"},
        {"zh_TW.UTF-8",  "en_US.UTF-8", "",   "zh"},
        {nullptr,        nullptr,       "",   "en"},
        {nullptr,        "zh_CN.UTF-8", "en", "en"},
        {nullptr,        "en_US.UTF-8", "zh", "zh"},
        {nullptr,        "zh_CN.UTF-8", "xx", "zh"},
    };
    // clang-format on
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.lang ? r.lang : "-") + " saved " + r.saved);
        // LC_MESSAGES is removed in every row so that the machine running the test cannot decide
        // the result. All three variables are restored at the end of each pass.
        Env all("LC_ALL", r.lcAll), messages("LC_MESSAGES", nullptr), lang("LANG", r.lang);
        // Clears what the previous row saved; without this a row with no saved choice would
        // inherit one.
        PlayerPrefs::DeleteKey("Language");
        if (*r.saved)
            PlayerPrefs::SetString("Language", r.saved);
        EXPECT_EQ(PersistenGameData::ApplySavedLanguage(), r.chosen);
        EXPECT_EQ(Texts::Language(), r.chosen);
        if (!*r.saved)
        {
            // Were the default stored, a later change of the system's locale would no longer be
            // followed.
            EXPECT_FALSE(PlayerPrefs::HasKey("Language")) << "a default is not a choice";
        }
    }
}
} // namespace sky::test
