// The browser build only: what the page (and the browser test driving it) may ask the running
// game: where a named UI element would take a tap, the saved game and the current scene. Every
// answer is one JSON text, valid until the next call.

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"
#include "flight/AeroplaneController.h"
#include "progress/Screens.h"

namespace
{
// Kept at namespace scope so the pointer handed to the page outlives the call that made it; each
// new answer overwrites this text.
std::string g_answer;

// Writes s as a JSON string. Quotes and backslashes get a backslash in front and control
// characters are dropped, so a"b becomes "a\"b" and a line break disappears.
std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and the
        // test would drop non-English letters along with the control characters.
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

const char* Answer(std::string text)
{
    g_answer = std::move(text);
    return g_answer.c_str();
}
} // namespace

extern "C"
{
    // {"x":..,"y":..} in drawable pixels from the top-left, or {"error":".."}.
    EMSCRIPTEN_KEEPALIVE const char* skyward_inspect_element(const char* name)
    {
        using namespace sky;
        // Holds the reason for the earliest step that failed; it is read only when no tap point
        // was found.
        std::string why = "the interface is not running";
        std::optional<Vector2> at;
        if (UI::IsRunning())
        {
            GameObject* element = UI::FindByName(name ? name : "");
            if (!element)
                why = "no active element \"" + std::string(name ? name : "") + "\"";
            else
                at = UI::TapPoint(element, &why);
        }
        if (!at)
            return Answer("{\"error\":" + Quoted(why) + "}");
        char text[96];
        // TapPoint's y is taken from the screen height because the page counts from the top: with
        // a height of 720, y 100 is reported as 620.0.
        std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f}", at->x,
                      static_cast<float>(Screen::height()) - at->y);
        return Answer(text);
    }

    EMSCRIPTEN_KEEPALIVE const char* skyward_inspect_prefs() { return Answer(sky::PlayerPrefs::DumpJson()); }

    EMSCRIPTEN_KEEPALIVE const char* skyward_inspect_state()
    {
        using namespace sky;
        const Scene* scene = SceneManager::GetActiveScene();
        char numbers[256];
        // These are bare members without braces, because they are spliced into the middle of the
        // final object. Booleans are spelled out as JSON words.
        std::snprintf(numbers, sizeof numbers,
                      "\"frame\":%llu,\"time\":%.3f,\"touches\":%d,\"timeScale\":%g,\"paused\":%s,\"width\":%d,"
                      "\"height\":%d,\"tilt\":%s,"
                      "\"tiltEmulated\":%s",
                      static_cast<unsigned long long>(Time::frameCount()), Time::time(), Input::touchCount(),
                      Time::timeScale(), Platform::ShouldPause() ? "true" : "false", Screen::width(), Screen::height(),
                      Input::accelerometerPresent() ? "true" : "false",
                      Input::tiltEmulation().enabled ? "true" : "false");
        // Stays null in scenes without an aircraft, so the key is present either way and the page
        // can test it.
        std::string aircraft = "null";
        if (const AeroplaneController* ac = FindObjectOfType<AeroplaneController>())
        {
            char a[160];
            std::snprintf(a, sizeof a, "{\"speed\":%.1f,\"altitude\":%.1f,\"flying\":%s,\"crashed\":%s}", ac->speed,
                          ac->Altitude, ac->m_HasTakenFlight ? "true" : "false", ac->PlaneCrashed ? "true" : "false");
            aircraft = a;
        }
        // Menus may not exist yet; the screen name is then empty, as the scene name is without an
        // active scene.
        ScreenManager* screens = ScreenManager::Existing();
        return Answer("{\"scene\":" + Quoted(scene ? scene->name() : "") +
                      ",\"screen\":" + Quoted(screens ? screens->CurrentScreenName() : "") + "," + numbers +
                      ",\"aircraft\":" + aircraft + ",\"sound\":{\"output\":" + Quoted(Audio::OutputName()) +
                      ",\"voices\":" + std::to_string(Audio::VoiceCount()) + "}}");
    }
}
