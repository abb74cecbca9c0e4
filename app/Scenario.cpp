/*
 * Plays a scripted run of the game and reports what came of it. ParseScenario turns JSON text into
 * a Scenario; RunScenario loads the scene, starts the mission or the autopilot if asked, and ticks
 * the world by a fixed frame time. A ScenarioSystem attached to the world feeds in the timeline
 * when input is polled and measures the aircraft on each physics step, writing into the same
 * outcome that RunScenario completes after the loop. OutcomeJson then turns that outcome into one
 * line. Errors travel as strings, where empty means success.
 */
#include "app/Scenario.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ads/AdPlacements.h"
#include "autopilot/Autopilot.h"
#include "boosters/BoostersController.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Ui.h"
#include "flight/AeroplaneController.h"
#include "flight/AircraftSpawner.h"
#include "flight/BrakeButton.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/FuelController.h"
#include "flight/GameController.h"
#include "hud/DashboardController.h"
#include "hud/GamePlayUIController.h"
#include "hud/PauseMenuController.h"
#include "menus/MissionLauncher.h"
#include "menus/PlaneCatalogue.h"
#include "menus/SceneController.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"
#include "tutorials/TutorialController.h"

namespace sky
{
namespace
{
using json = nlohmann::json;
// Trace lines: keys in the order written, numbers as the floats they are.
using TraceJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The step handed to every tick of a run, however long the tick really takes, so the length of a
// run in frames does not depend on the machine's speed.
constexpr float kFrameTime = 1.0f / 60.0f;
// The longest "duration" a file may ask for. The message in ParseScenario spells out 3600, so the
// two have to change together.
constexpr float kMaxDuration = 3600.0f;
// Seconds a press without a time waits for its element.
constexpr float kPressWait = 60.0f;
// Real seconds an input waits for its tutorial prompt.
constexpr float kPromptWait = 300.0f;
// The scene a run from the menus starts in: the start-up scene of a plain start.
constexpr const char* kStartupScene = "Startup";

// Any fixed seed makes the draws repeat. Another value can change what is drawn, and with it
// results that are compared with earlier runs.
constexpr uint32_t kScenarioSeed = 20240611u;

// The start of a message about one spot in the file: source "a.json" and place "inputs[2].t" give
// "a.json: inputs[2].t: ".
std::string Where(const std::string& source, const std::string& place) { return source + ": " + place + ": "; }

// A bound in a message: "-2", "0.5".
std::string Number(float v)
{
    // Long enough for any float, because %g prints at most six significant digits with a sign and
    // an exponent. It also drops trailing zeros, so 600.0f prints as "600".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Checks one entry of the timeline and fills in from it; returns an empty string or the reason it
// is wrong. The keys shared by all kinds are checked first, then the entry's single kind decides
// which others it must have. After an error in may be half filled, and the caller drops it.
std::string ParseInput(const json& j, const std::string& source, const std::string& place, ScenarioInput& in)
{
    if (!j.is_object())
        return Where(source, place) + "expected an object {\"t\": ..., ...}";
    // Done before anything else, so that a misspelt optional key such as "relase" is reported
    // instead of quietly leaving the default in force. A new key has to be added to this list and
    // to the message.
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        static const char* known[] = {"t",      "axis", "value", "button", "down", "press",   "key",
                                      "prompt", "drag", "x",     "y",      "hold", "release", "after"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known))
            return Where(source, place) + "unknown key \"" + it.key() +
                   "\" (expected t, axis and value, button and down, key and down, press, prompt, or drag with "
                   "x and y or value, hold and release)";
    }
    // A press, a drag or a prompt may leave out its time: it then waits (for its element, or
    // for the prompt).
    in.wait = !j.contains("t") && (j.contains("press") || j.contains("drag") || j.contains("prompt"));
    // An axis, button or key entry without "t" is not a waiting one, so it comes in here and is
    // refused for the missing time.
    if (!in.wait)
    {
        if (!j.contains("t") || !j["t"].is_number())
            return Where(source, place) + "expected \"t\" as a number of seconds";
        in.t = j["t"].get<float>();
        // The test is written as a negation so that a value that is not a number fails it too; the
        // second test stops a number too large for a float.
        if (!(in.t >= 0) || !std::isfinite(in.t))
            return Where(source, place + ".t") + "expected a time of 0 or more seconds";
    }
    // Each contains() counts as 0 or 1, so the sum is the number of kinds named: an entry with
    // both "press" and "drag" gives 2, one with only "t" gives 0, and both are refused.
    int kinds = j.contains("axis") + j.contains("button") + j.contains("press") + j.contains("key") +
                j.contains("prompt") + j.contains("drag");
    if (kinds != 1)
        return Where(source, place) +
               "expected exactly one of \"axis\", \"button\", \"key\", \"press\", \"prompt\" or \"drag\"";
    // Allowed on every kind of input, timed ones included. It is a delay counted from the moment
    // the entry comes to the front of the timeline, not from the start of the run.
    if (j.contains("after"))
    {
        if (!j["after"].is_number() || !(j["after"].get<float>() >= 0 && j["after"].get<float>() <= 60))
            return Where(source, place + ".after") + "expected real seconds from 0 to 60";
        in.after = j["after"].get<float>();
    }
    // These four are refused outside a drag, since nothing else would read them.
    for (const char* k : {"x", "y", "hold", "release"})
        if (j.contains(k) && !j.contains("drag"))
            return Where(source, place + "." + k) + "\"" + k + "\" belongs to a drag, not to this input";
    // A key of another kind of input would be accepted and never used.
    if (j.contains("down") && !j.contains("button") && !j.contains("key"))
        return Where(source, place + ".down") + "\"down\" belongs to a button or key input, not to this one";
    if (j.contains("value") && !j.contains("axis") && !j.contains("drag"))
        return Where(source, place + ".value") + "\"value\" belongs to an axis input or a drag, not to this one";
    if (j.contains("axis"))
    {
        if (!j["axis"].is_string() || j["axis"].get<std::string>().empty())
            return Where(source, place + ".axis") + "expected an axis name such as \"Throttle\"";
        if (!j.contains("value") || !j["value"].is_number())
            return Where(source, place) + "expected \"value\" as a number from -1 to 1";
        in.kind = ScenarioInput::Kind::Axis;
        in.name = j["axis"].get<std::string>();
        // Only the axes the game reads: a misspelt one would be set and never looked at.
        static const char* axes[] = {"Horizontal", "Vertical", "Throttle", "Mouse X", "Mouse Y"};
        if (std::find(std::begin(axes), std::end(axes), in.name) == std::end(axes))
            return Where(source, place + ".axis") + "unknown axis \"" + in.name +
                   "\" (expected Horizontal, Vertical, Throttle, Mouse X or Mouse Y)";
        in.value = j["value"].get<float>();
        if (!(in.value >= -1 && in.value <= 1))
            return Where(source, place + ".value") + "expected a number from -1 to 1";
    }
    else if (j.contains("button"))
    {
        if (!j["button"].is_string() || j["button"].get<std::string>().empty())
            return Where(source, place + ".button") + "expected a button name such as \"Brake\"";
        if (!j.contains("down") || !j["down"].is_boolean())
            return Where(source, place) + "expected \"down\": true or false";
        in.kind = ScenarioInput::Kind::Button;
        in.name = j["button"].get<std::string>();
        if (in.name != "Brake")
            return Where(source, place + ".button") + "unknown button \"" + in.name + "\" (expected Brake)";
        in.down = j["down"].get<bool>();
    }
    else if (j.contains("key"))
    {
        if (!j["key"].is_string() || KeyFromName(j["key"].get<std::string>()) == Key::None)
            return Where(source, place + ".key") + "expected a key name such as \"LeftArrow\", \"W\" or \"LeftShift\"";
        if (!j.contains("down") || !j["down"].is_boolean())
            return Where(source, place) + "expected \"down\": true or false";
        in.kind = ScenarioInput::Kind::Key;
        // Kept in the spelling KeyName gives for the key, which Apply turns back into the key when
        // the input is due.
        in.name = std::string(KeyName(KeyFromName(j["key"].get<std::string>())));
        in.down = j["down"].get<bool>();
    }
    else if (j.contains("prompt"))
    {
        if (!j["prompt"].is_string() || j["prompt"].get<std::string>().empty())
            return Where(source, place + ".prompt") + "expected a prompt key such as \"ThrottleAnimation\"";
        in.kind = ScenarioInput::Kind::Prompt;
        in.name = j["prompt"].get<std::string>();
    }
    else if (j.contains("drag"))
    {
        if (!j["drag"].is_string() || j["drag"].get<std::string>().empty())
            return Where(source, place + ".drag") + "expected the name of a UI element such as \"Joystick\"";
        in.kind = ScenarioInput::Kind::Drag;
        in.name = j["drag"].get<std::string>();
        // Remembers that a value was given at all: dragging a slider to 0 is a real request, and
        // the number alone could not tell it from a drag without a value.
        in.hasValue = j.contains("value");
        if (in.hasValue && (j.contains("x") || j.contains("y")))
            return Where(source, place) + "a drag goes to a \"value\" (a slider) or to \"x\" and \"y\", not both";
        // Reads one optional number into outValue. A missing key returns no error and leaves the
        // field's default as it was; both ends of the range are allowed.
        auto number = [&](const char* k, float lo, float hi, float& outValue) -> std::string {
            if (!j.contains(k))
                return {};
            if (!j[k].is_number() || !(j[k].get<float>() >= lo && j[k].get<float>() <= hi))
                return Where(source, place + "." + k) + "expected a number from " + Number(lo) + " to " + Number(hi);
            outValue = j[k].get<float>();
            return {};
        };
        // One row for each optional number: its key, its range and the field it goes to. x and y
        // count in halves of the element's size from its centre, so 1 is the edge and 2 lies half
        // an element beyond it. The first error ends the parse.
        for (auto [k, lo, hi, v] : {std::tuple<const char*, float, float, float*>{"x", -2.0f, 2.0f, &in.x},
                                    {"y", -2.0f, 2.0f, &in.y},
                                    {"value", 0.0f, 1.0f, &in.value},
                                    {"hold", 0.0f, 600.0f, &in.hold}})
            if (std::string e = number(k, lo, hi, *v); !e.empty())
                return e;
        if (j.contains("release"))
        {
            if (!j["release"].is_boolean())
                return Where(source, place + ".release") + "expected true or false";
            in.release = j["release"].get<bool>();
        }
    }
    else
    {
        // Exactly one kind was counted above and the others have been ruled out, so "press" is
        // known to be there.
        if (!j["press"].is_string() || j["press"].get<std::string>().empty())
            return Where(source, place + ".press") + "expected the name of a UI element";
        in.kind = ScenarioInput::Kind::Press;
        in.name = j["press"].get<std::string>();
    }
    return {};
}
} // namespace

// Fills out from the text; returns an empty string or a message that starts with source. After an
// error out is only partly filled and must not be run. "mission" and "start" are read ahead of
// "scene" because they supply a default scene, which an explicit "scene" beside a mission then
// replaces.
std::string ParseScenario(const std::string& text, const std::string& source, Scenario& out)
{
    // Clears whatever an earlier parse left, so that keys missing from this file get their
    // defaults.
    out = Scenario{};
    out.source = source;
    json j;
    try
    {
        j = json::parse(text);
    }
    catch (const json::exception& e)
    {
        return source + ":" + Content::JsonErrorPlace(text, e, "not valid JSON");
    }
    if (!j.is_object())
        return source + ": expected an object {\"scene\": ..., \"duration\": ..., \"inputs\": [...]}";
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        // "description" is accepted and then not looked at again, so it can hold a note for
        // whoever reads the file.
        static const char* known[] = {"scene",       "mission",     "start",         "autopilot",
                                      "aircraft",    "duration",    "inputs",        "screenshots",
                                      "description", "afterResult", "answerPrompts", "language"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known))
            return source + ": unknown key \"" + it.key() +
                   "\" (expected scene, mission or start, autopilot, aircraft, duration, inputs, screenshots, "
                   "description, afterResult, answerPrompts, language)";
    }
    if (j.contains("mission"))
    {
        if (!j["mission"].is_string() || j["mission"].get<std::string>().empty())
            return source + ": mission: expected a mission name (skyward --list-missions lists them)";
        out.mission = j["mission"].get<std::string>();
        if (!j.contains("scene"))
            out.scene = kMissionScene;
    }
    if (j.contains("start"))
    {
        if (!j["start"].is_string() || j["start"].get<std::string>() != "menus")
            return source + ": start: expected \"menus\" (the run starts at the start-up scene)";
        // Refused rather than ignored: the scene would be replaced by the start-up scene and the
        // mission would never be started.
        if (j.contains("scene") || j.contains("mission"))
            return source + ": start: a run from the menus names no scene or mission (the menus choose)";
        // A start that is not empty is what marks a run from the menus: ScenarioSystem then counts
        // in real time, and RunScenario leaves the aircraft and the mission to the screens.
        out.start = "menus";
        out.scene = kStartupScene;
    }
    if (j.contains("autopilot"))
    {
        if (!j["autopilot"].is_boolean())
            return source + ": autopilot: expected true or false";
        out.autopilot = j["autopilot"].get<bool>();
    }
    if (j.contains("answerPrompts"))
    {
        if (!j["answerPrompts"].is_boolean())
            return source + ": answerPrompts: expected true or false";
        out.answerPrompts = j["answerPrompts"].get<bool>();
    }
    if (j.contains("language"))
    {
        if (!j["language"].is_string() ||
            (j["language"].get<std::string>() != "zh" && j["language"].get<std::string>() != "en"))
            return source + ": language: expected \"zh\" or \"en\"";
        out.language = j["language"].get<std::string>();
    }
    if (j.contains("scene"))
    {
        if (!j["scene"].is_string() || j["scene"].get<std::string>().empty())
            return source + ": scene: expected a scene name such as \"airfield\"";
        out.scene = j["scene"].get<std::string>();
    }
    if (out.scene.empty())
        return source + ": scene: expected a scene name such as \"airfield\" (or \"mission\": a mission name)";
    // The name becomes part of a content file's name, so it must stay within its folder: "a/b" and
    // "..\\b" are both refused. This runs on the final scene, whichever key it came from.
    if (out.scene.find("..") != std::string::npos || out.scene.find('/') != std::string::npos ||
        out.scene.find('\\') != std::string::npos)
        return source + ": scene: expected a plain scene name, not a path";
    if (j.contains("aircraft"))
    {
        if (!j["aircraft"].is_string() || j["aircraft"].get<std::string>().empty())
            return source + ": aircraft: expected an aircraft name such as \"ZI80\"";
        out.aircraft = j["aircraft"].get<std::string>();
        // Separates an aircraft the file asks for from the default one. A mission run without a
        // stated aircraft picks one the mission offers; a stated one has to be among those
        // offered.
        out.aircraftGiven = true;
        if (out.aircraft.find("..") != std::string::npos || out.aircraft.find('/') != std::string::npos ||
            out.aircraft.find('\\') != std::string::npos)
            return source + ": aircraft: expected a plain aircraft name, not a path";
    }
    if (!j.contains("duration") || !j["duration"].is_number())
        return source + ": duration: expected a number of seconds";
    out.duration = j["duration"].get<float>();
    // Zero is refused, as such a run would end before its first frame; exactly 3600 is allowed.
    if (!(out.duration > 0 && out.duration <= kMaxDuration))
        return source + ": duration: expected more than 0 and at most 3600 seconds";
    if (j.contains("afterResult"))
    {
        if (!j["afterResult"].is_number() || !(j["afterResult"].get<float>() >= 0) ||
            !(j["afterResult"].get<float>() <= 60))
            return source + ": afterResult: expected seconds from 0 to 60";
        out.afterResult = j["afterResult"].get<float>();
    }
    if (j.contains("inputs"))
    {
        if (!j["inputs"].is_array())
            return source + ": inputs: expected a list [{\"t\": ..., ...}, ...]";
        // Messages count from zero, so a mistake in the third entry is reported at "inputs[2]".
        // The first bad entry ends the parse.
        for (size_t i = 0; i < j["inputs"].size(); ++i)
        {
            // A new entry each time round, so that nothing set by the previous one carries over.
            ScenarioInput in;
            if (std::string e = ParseInput(j["inputs"][i], source, "inputs[" + std::to_string(i) + "]", in); !e.empty())
                return e;
            out.inputs.push_back(in);
        }
        // Presses that wait run in the order written, so the timeline keeps the file's order.
        bool waits = std::any_of(out.inputs.begin(), out.inputs.end(), [](const ScenarioInput& i) { return i.wait; });
        // A stable sort keeps entries with the same time in the file's order, which matters when a
        // key goes down and up at one t. If even one entry waits, nothing is sorted: an entry for
        // t 5 written after one for t 10 is then played only once the first has been.
        if (!waits)
            std::stable_sort(out.inputs.begin(), out.inputs.end(),
                             [](const ScenarioInput& a, const ScenarioInput& b) { return a.t < b.t; });
    }
    if (j.contains("screenshots"))
    {
        if (!j["screenshots"].is_array())
            return source + ": screenshots: expected a list [{\"t\": 12, \"file\": \"turn.png\"}, ...]";
        for (size_t i = 0; i < j["screenshots"].size(); ++i)
        {
            const json& s = j["screenshots"][i];
            std::string place = "screenshots[" + std::to_string(i) + "]";
            // Something other than an object passes over this loop and is refused by the larger
            // check further down.
            if (s.is_object())
                for (auto it = s.begin(); it != s.end(); ++it)
                    if (it.key() != "t" && it.key() != "file" && it.key() != "prompt")
                        return Where(source, place) + "unknown key \"" + it.key() + "\" (expected t, file and prompt)";
            if (s.is_object() && s.contains("prompt") &&
                (!s["prompt"].is_string() || s["prompt"].get<std::string>().empty()))
                return Where(source, place + ".prompt") + "expected a prompt key such as \"ThrottleAnimation\"";
            bool byPrompt = s.is_object() && s.contains("prompt");
            // A shot needs a file name and either a time or a prompt. With a prompt the time may
            // be left out, but if it is there it still has to be a number.
            if (!s.is_object() || (!byPrompt && (!s.contains("t") || !s["t"].is_number())) ||
                (s.contains("t") && !s["t"].is_number()) || !s.contains("file") || !s["file"].is_string() ||
                s["file"].get<std::string>().empty())
                return Where(source, place) + "expected {\"t\": seconds, \"file\": \"name.png\"}";
            // The time means two things: for a plain shot it is a time on the run's clock, for a
            // prompt's shot the seconds after the prompt first showed. Half a second is the
            // default for the second case; the first always has its own.
            ScenarioShot shot{s.contains("t") ? s["t"].get<float>() : 0.5f, s["file"].get<std::string>(),
                              byPrompt ? s["prompt"].get<std::string>() : std::string()};
            if (!(shot.t >= 0) || !std::isfinite(shot.t))
                return Where(source, place + ".t") + "expected a time of 0 or more seconds";
            out.screenshots.push_back(shot);
        }
        // TakeDueScreenshots walks this list with one index and stops at the first timed shot that
        // is not due, so the list has to be in order of time. Prompt shots are sorted in among the
        // others and passed over there.
        std::stable_sort(out.screenshots.begin(), out.screenshots.end(),
                         [](const ScenarioShot& a, const ScenarioShot& b) { return a.t < b.t; });
    }
    return {};
}

// Reads the whole file and hands it to ParseScenario with the path as the source, so that messages
// name the file. An empty file opens without trouble and is then refused as not being valid JSON.
std::string LoadScenarioFile(const std::string& path, Scenario& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return path + ": cannot read the scenario file";
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseScenario(ss.str(), path, out);
}

namespace
{
// Plays the timeline at the start of each frame and records each physics step.
class ScenarioSystem final : public System
{
public:
    // Keeps references to the scenario and the outcome, so both have to outlive the system. The
    // trace may be null, for no trace; closing it is left to the caller.
    ScenarioSystem(const Scenario& s, FILE* trace, ScenarioOutcome& outcome)
        : m_Scenario(s), m_Trace(trace), m_Outcome(outcome)
    {
    }

    // The run's clock: game time, or real time for a run from the menus (whose pauses and
    // failure screens stop game time).
    float Now() const { return m_Scenario.start.empty() ? Time::time() : Time::unscaledTime() - m_Start; }
    // Matters only for a run from the menus, whose clock then starts at 0 here. Other runs read
    // game time and take no notice of it.
    void StartClock() { m_Start = Time::unscaledTime(); }

    // Works on the entry at the front of the timeline until one is not ready. Timed inputs that
    // are due are all applied in the same frame; an entry that waits, or a drag that has just
    // begun, ends the frame's work. The waiting counters are brought up to date first, since the
    // checks below compare against them.
    void PollInput() override
    {
        float now = Now();
        GamePlayUIController* hud = GamePlayUIController::Existing();
        // True only in a gameplay scene with its interface present and the mission still
        // undecided. During that time the wait for a press stands still, unless a tutorial is
        // going on.
        bool flying = SceneController::InGamePlay() && hud && !hud->MissionEnded();
        // A prompt that froze the game waits for this very input: its wait counts.
        if (!flying || TutorialController::OnGoing())
            m_Waited += Time::unscaledDeltaTime();
        NotePrompt();
        // A finger on the screen holds the timeline until it lifts.
        if (m_Drag.active && !StepDrag())
            return;
        while (m_NextInput < m_Scenario.inputs.size())
        {
            const ScenarioInput& in = m_Scenario.inputs[m_NextInput];
            // Counts real time only while this entry is at the front: at 60 frames a second an
            // "after" of 0.5 holds it for about 30 frames. A timed input is held as well, so it
            // can come later than its t. Outside a flight, these seconds also count towards the
            // wait of a press.
            if (in.after > 0 && m_AfterWaited < in.after)
            {
                m_AfterWaited += Time::unscaledDeltaTime();
                return;
            }
            if (in.wait && in.kind == ScenarioInput::Kind::Prompt)
            {
                // Three ways on from here: the prompt is showing and the timeline moves on, the
                // wait has run out and the prompt is listed as failed, or the frame ends and the
                // same entry is looked at again in the next one. A prompt that never comes does
                // not end the run.
                m_PromptWaited += Time::unscaledDeltaTime();
                if (PromptShowing(in.name))
                    m_PromptWaited = 0;
                else if (m_PromptWaited >= kPromptWait)
                {
                    Debug::LogWarning("scenario: gave up waiting for the prompt " + in.name);
                    m_Outcome.failedPrompts.push_back(in.name);
                    m_PromptWaited = 0;
                }
                else
                    return;
            }
            else if (in.wait)
            {
                // Waiting drags come through here as well as presses, so CanPress also decides
                // when a drag may begin.
                if (UI::IsRunning() && UI::CanPress(in.name))
                    Apply(in);
                else if (m_Waited >= kPressWait)
                {
                    std::string why;
                    // Asked a second time only to get the reason for the warning.
                    UI::CanPress(in.name, &why);
                    Debug::LogWarning("scenario: gave up waiting for " + in.name + " after " +
                                      std::to_string(static_cast<int>(kPressWait)) + " s: " + why);
                    // A drag that was given up is listed here too, under the name of its element.
                    m_Outcome.failedPresses.push_back(in.name);
                }
                else
                    return;
            }
            else if (in.t <= now + 1e-4f)
                Apply(in);
            else
                return;
            // Reached once the entry has been applied or given up. The counters belong to the
            // entry at the front, so they go back to 0; without that the next press would inherit
            // the time already spent.
            ++m_NextInput;
            m_Waited = 0;
            m_AfterWaited = 0;
            // One waiting tap a frame: the next one waits for the screen this tap opens.
            if (in.wait || m_Drag.active)
                return;
        }
    }

    // Every prompt the tutorial shows, in order.
    void NotePrompt()
    {
        TutorialController* t = TutorialController::Existing();
        std::string key = t && t->onGoingTutorial ? t->m_CurrentTutorial : std::string();
        // Only a change is noted, so a prompt that stays up for a hundred frames is listed once.
        // If it goes away and comes back it is listed again, because the last key became empty in
        // between.
        if (key != m_LastPrompt && !key.empty())
            m_Outcome.prompts.push_back(key);
        m_LastPrompt = key;
    }

    static bool PromptShowing(const std::string& key)
    {
        TutorialController* t = TutorialController::Existing();
        return t && t->onGoingTutorial && t->m_CurrentTutorial == key;
    }

    // Where a finger on the element starts and where it goes (screen pixels, y up).
    static bool DragPoints(const ScenarioInput& in, GameObject* element, Vector2& from, Vector2& to)
    {
        // Without a rectangle on the screen there is nowhere to put the finger, and BeginDrag
        // reports the drag as failed.
        RectTransform* rt = element ? element->GetComponent<RectTransform>() : nullptr;
        if (!rt)
            return false;
        auto c = rt->GetScreenCorners();
        Vector2 centre = (c[0] + c[2]) * 0.5f;
        // Corners 0 and 2 are taken as the lower left and the upper right, which makes their
        // difference the element's size.
        Vector2 half = (c[2] - c[0]) * 0.5f;
        from = centre;
        // An element 200 by 100 pixels with its centre at (300, 200) has half sizes of 100 and 50,
        // so x = 1 and y = -0.5 end the drag at (400, 175).
        to = {centre.x + in.x * half.x, centre.y + in.y * half.y};
        Scrollbar* bar = element->GetComponent<Scrollbar>();
        if (in.hasValue && bar && bar->handleRect())
        {
            // From the handle to where the handle stands at that value.
            auto hc = bar->handleRect()->GetScreenCorners();
            from = (hc[0] + hc[2]) * 0.5f;
            // The handle's length along the way it travels: its height on a vertical bar, its
            // width on a horizontal one.
            float handle = bar->direction() == Scrollbar::Direction::BottomToTop ||
                                   bar->direction() == Scrollbar::Direction::TopToBottom
                               ? hc[2].y - hc[0].y
                               : hc[2].x - hc[0].x;
            float v = in.value;
            // The centre of the handle can only come within half its length of either end of the
            // bar. With a bar from y = 100 to 300, a handle of 40 and a value of 0.25, going
            // upwards gives 100 + 20 + 0.25 * 160 = 160, and going downwards 300 - 20 - 40 = 240.
            // The other coordinate stays that of the handle.
            switch (bar->direction())
            {
            case Scrollbar::Direction::BottomToTop:
                to = {from.x, c[0].y + handle / 2 + v * (c[2].y - c[0].y - handle)};
                break;
            case Scrollbar::Direction::TopToBottom:
                to = {from.x, c[2].y - handle / 2 - v * (c[2].y - c[0].y - handle)};
                break;
            case Scrollbar::Direction::LeftToRight:
                to = {c[0].x + handle / 2 + v * (c[2].x - c[0].x - handle), from.y};
                break;
            case Scrollbar::Direction::RightToLeft:
                to = {c[2].x - handle / 2 - v * (c[2].x - c[0].x - handle), from.y};
                break;
            }
        }
        return true;
    }

    // Only puts the finger down; StepDrag moves it from the next frame on. If the element is not
    // there, the drag is listed among the failed presses and the timeline carries on without it.
    void BeginDrag(const ScenarioInput& in)
    {
        GameObject* element = UI::IsRunning() ? UI::FindByName(in.name) : nullptr;
        Vector2 from, to;
        if (!element || !DragPoints(in, element, from, to))
        {
            Debug::LogWarning("scenario: nothing to drag called " + in.name);
            m_Outcome.failedPresses.push_back(in.name);
            return;
        }
        // Sets the step and the held time back to 0; otherwise a second drag would count as
        // already finished.
        m_Drag = {};
        m_Drag.active = true;
        // Each drag takes the next number, starting at 1, so that a finger left on the screen by
        // "release": false is not taken over by the drag that follows. The numbers wrap round
        // after 1024 drags.
        m_Drag.finger = ++m_Fingers % 1024;
        m_Drag.from = from;
        m_Drag.to = to;
        m_Drag.hold = in.hold;
        m_Drag.release = in.release;
        UI::FingerDown(m_Drag.finger, from);
    }

    // One frame of the drag in progress; true once the finger has lifted (or stays put).
    bool StepDrag()
    {
        // The finger travels in this many equal steps, one a frame: from x = 100 to 180 it passes
        // 110, 120 and so on, and on the eighth frame k is exactly 1.
        constexpr int kMoveFrames = 8;
        if (m_Drag.step < kMoveFrames)
        {
            ++m_Drag.step;
            float k = static_cast<float>(m_Drag.step) / kMoveFrames;
            UI::FingerMove(m_Drag.finger, m_Drag.from + (m_Drag.to - m_Drag.from) * k);
            return false;
        }
        // Holding begins only once the finger has arrived. With a hold of 0 this is passed over,
        // and the finger lifts in the frame after its last move.
        if (m_Drag.held < m_Drag.hold)
        {
            m_Drag.held += Time::unscaledDeltaTime();
            return false;
        }
        if (m_Drag.release)
            UI::FingerUp(m_Drag.finger);
        // The timeline goes on even if the finger stays down, and PollInput may apply the next
        // entries in this same frame.
        m_Drag.active = false;
        return true;
    }

    // Presses still waiting when the run ended never happened.
    void ListUnusedPresses()
    {
        // Starts where the timeline stopped, so it also lists timed presses whose moment never
        // came. Other kinds of input are passed over without being listed.
        for (; m_NextInput < m_Scenario.inputs.size(); ++m_NextInput)
            if (m_Scenario.inputs[m_NextInput].kind == ScenarioInput::Kind::Press)
                m_Outcome.failedPresses.push_back(m_Scenario.inputs[m_NextInput].name);
    }

    // Run after each tick, when the frame it draws is complete. Prompt shots are checked one by
    // one, because their order depends on the tutorial; timed shots follow the sorted list.
    void TakeDueScreenshots()
    {
        float now = Now();
        // Shots of a prompt, each once, a moment after it shows (the hand has started to move).
        for (size_t i = 0; i < m_Scenario.screenshots.size(); ++i)
        {
            const ScenarioShot& shot = m_Scenario.screenshots[i];
            if (shot.prompt.empty() || m_PromptShotsTaken.count(i))
                continue;
            if (!PromptShowing(shot.prompt))
                continue;
            // The map gives 0 for a prompt it has not met, which stands for "not shown yet". The
            // moment is set once and shared by all shots of that prompt, so hiding and showing it
            // again does not start the count afresh.
            if (m_PromptShownAt[shot.prompt] == 0)
                m_PromptShownAt[shot.prompt] = Time::unscaledTime();
            // The small allowance takes up the rounding in summed frame times, which could
            // otherwise make the shot one frame late.
            if (Time::unscaledTime() - m_PromptShownAt[shot.prompt] + 1e-4f >= shot.t)
            {
                m_PromptShotsTaken.insert(i);
                Shoot(shot);
            }
        }
        // Passes over prompt shots and stops at the first timed one that lies ahead. Several shots
        // due in the same frame are all taken.
        while (m_NextShot < m_Scenario.screenshots.size() && (!m_Scenario.screenshots[m_NextShot].prompt.empty() ||
                                                              m_Scenario.screenshots[m_NextShot].t <= now + 1e-4f))
        {
            const ScenarioShot& shot = m_Scenario.screenshots[m_NextShot++];
            if (shot.prompt.empty())
                Shoot(shot);
        }
    }

    void Shoot(const ScenarioShot& shot)
    {
        // The frame just run, drawn now with the interface it submitted: a scripted run draws
        // only the frames it keeps.
        if (Status drawn = Graphics::RenderFrameToPng(shot.file); !drawn)
        {
            // A shot that fails is listed in the outcome and the run goes on.
            Debug::LogWarning("scenario screenshot " + shot.file + ": " + drawn.Error());
            m_Outcome.failedScreenshots.push_back(shot.file);
        }
    }

    // Screenshots timed after the end of the run were never taken.
    void ListMissedScreenshots(float endTime)
    {
        // Prompt shots are checked against the set of those taken, and timed ones from the index
        // where the walk stopped. Each of the two loops leaves the other's shots alone, so none is
        // listed twice.
        for (size_t i = 0; i < m_Scenario.screenshots.size(); ++i)
            if (!m_Scenario.screenshots[i].prompt.empty() && !m_PromptShotsTaken.count(i))
            {
                Debug::LogWarning("scenario screenshot " + m_Scenario.screenshots[i].file + ": the prompt " +
                                  m_Scenario.screenshots[i].prompt + " never showed");
                m_Outcome.failedScreenshots.push_back(m_Scenario.screenshots[i].file);
            }
        for (; m_NextShot < m_Scenario.screenshots.size(); ++m_NextShot)
        {
            const ScenarioShot& shot = m_Scenario.screenshots[m_NextShot];
            if (!shot.prompt.empty())
                continue;
            Debug::LogWarning("scenario screenshot " + shot.file + " at t=" + std::to_string(shot.t) +
                              ": the run ended at t=" + std::to_string(endTime));
            m_Outcome.failedScreenshots.push_back(shot.file);
        }
    }

    // Measures the aircraft once for each physics step: highest values and first times, then the
    // state hash, the check for broken numbers, and last the trace line. A step without an
    // aircraft is not counted at all.
    void PhysicsStep(float) override
    {
        AeroplaneController* ac = Aircraft();
        if (!ac)
            return;
        ++m_Outcome.steps;
        Rigidbody* rb = ac->GetRigidbody();
        Transform* t = ac->transform();
        Vector3 p = t->position();
        Vector3 v = rb ? rb->velocity() : Vector3();
        Vector3 e = t->eulerAngles();
        float time = Time::time();

        // Adds the shortest turn between two steps, with its sign: going from 350 to 10 degrees
        // adds 20, not -340, so a full circle adds up to 360. The first step has nothing to
        // compare with, hence the flag.
        if (m_HaveHeading)
            m_Outcome.headingChange += Mathf::DeltaAngle(m_LastHeading, e.y);
        m_LastHeading = e.y;
        m_HaveHeading = true;
        // A time below 0 means that it has not happened yet, so only the first step that sees the
        // take-off sets it. The crash and the pull-up warning follow the same rule.
        if (ac->m_HasTakenFlight && m_Outcome.takeOffTime < 0)
            m_Outcome.takeOffTime = time;
        if (ac->PlaneCrashed && m_Outcome.crashTime < 0)
            m_Outcome.crashTime = time;
        // Waits for the take-off, so the altitude on the ground beforehand does not count as a
        // maximum.
        if (ac->m_HasTakenFlight)
            m_Outcome.maxAltitude = std::max(m_Outcome.maxAltitude, ac->Altitude);
        // RollAngle is in radians and the outcome in degrees; a bank to either side counts the
        // same.
        m_Outcome.maxBank = std::max(m_Outcome.maxBank, std::fabs(ac->RollAngle) * Mathf::Rad2Deg);
        DashboardController* dash = Dashboard();
        bool pullUp = dash && dash->AltitudeWarningShown();
        if (pullUp)
        {
            if (m_Outcome.pullUpTime < 0)
                m_Outcome.pullUpTime = time;
            // Adds one step for each step that shows the warning, so separate warnings are summed
            // into one figure.
            m_Outcome.pullUpSeconds += Time::fixedDeltaTime();
        }

        // These values, in this order, make up the hash. Adding, removing or moving one changes
        // the hash of an unchanged flight, and hashes kept from earlier runs no longer match.
        float values[] = {time, p.x, p.y, p.z, v.x, v.y, v.z, e.x, e.y, e.z, ac->Throttle, ac->Altitude};
        for (float f : values)
        {
            uint32_t bits;
            // Takes the float's exact bits, so the tiniest difference between two runs shows up in
            // the hash. Even 0 and -0 count as different.
            std::memcpy(&bits, &f, sizeof bits);
            // Mixing in a value and then multiplying makes the result depend on the order of the
            // values and steps, not only on which ones occurred.
            m_Outcome.stateHash = (m_Outcome.stateHash ^ bits) * 1099511628211ull;
        }

        // Keeps the first trouble found, the one closest to its cause. RunScenario looks at it
        // after each tick and ends the run.
        if (m_NonFinite.empty())
            m_NonFinite = NonFiniteField(*ac, rb, p, v, e, time);

        // Everything above runs with or without a trace, so asking for one does not alter the
        // outcome's figures.
        if (!m_Trace)
            return;
        // Written by the JSON library, so that every line is JSON whatever the numbers hold (a
        // value that is not a number shows as null); floats print as the shortest text that
        // reads back as the same float.
        TraceJson line = {{"t", time},
                          {"position", {p.x, p.y, p.z}},
                          {"velocity", {v.x, v.y, v.z}},
                          {"euler", {e.x, e.y, e.z}},
                          {"RollInput", ac->RollInput},
                          {"PitchInput", ac->PitchInput},
                          {"YawInput", ac->YawInput},
                          {"ThrottleInput", ac->ThrottleInput},
                          {"Throttle", ac->Throttle},
                          {"EnginePower", ac->EnginePower},
                          {"m_MaxEnginePower", ac->m_MaxEnginePower},
                          {"ForwardSpeed", ac->ForwardSpeed},
                          {"RollAngle", ac->RollAngle},
                          {"PitchAngle", ac->PitchAngle},
                          {"speed", ac->speed},
                          {"Altitude", ac->Altitude},
                          {"m_HasTakenFlight", ac->m_HasTakenFlight},
                          {"WheelsGrounded", ac->WheelsGrounded},
                          {"PlaneCrashed", ac->PlaneCrashed},
                          {"WaterCrashing", ac->WaterCrashing},
                          {"AirBrakes", ac->AirBrakes},
                          {"drag", rb ? rb->drag() : 0.0f},
                          {"angularDrag", rb ? rb->angularDrag() : 0.0f},
                          {"aeroFactor", ac->AeroFactor()},
                          {"PullUp", pullUp},
                          {"Fuel", FuelPercent()},
                          {"ActiveBooster", nullptr}};
        // "ActiveBooster" is on every line, null when there is none, while "CurrentAmount" and
        // "autopilotPhase" appear only when there is a mission or an autopilot. Whoever reads the
        // trace has to allow for the missing keys.
        if (BoostersController* b = BoostersController::Existing())
            if (const char* name = b->ActiveBoosterName())
                line["ActiveBooster"] = name;
        if (Quest* q = Quest::Existing())
            if (Mission* m = q->m_Mission.Get())
                line["CurrentAmount"] = m->CurrentAmount;
        if (Autopilot* a = m_Autopilot.Get())
            line["autopilotPhase"] = a->Phase();
        // One write per line: a run stopped between steps never leaves half a line.
        const std::string text = line.dump(-1, ' ', false, TraceJson::error_handler_t::replace) + "\n";
        // Only the first error is kept, as later ones usually follow from it. The run still goes
        // on to its end, and RunScenario reports the error then.
        if (std::fwrite(text.data(), 1, text.size(), m_Trace) != text.size() && m_TraceError.empty())
            m_TraceError = std::strerror(errno);
    }

    // Empty while the aircraft's state is made of numbers; else what was not, and when.
    const std::string& NonFinite() const { return m_NonFinite; }
    const std::string& TraceError() const { return m_TraceError; }

    void SetAutopilot(Autopilot* a) { m_Autopilot = a; }

    // Returns the aircraft being watched, or null. A run from the menus passes through several
    // scenes, so whenever the kept reference is empty it is looked up again, first from the game
    // controller and then by searching for any aircraft.
    AeroplaneController* Aircraft()
    {
        if (AeroplaneController* ac = m_Aircraft.Get())
            return ac;
        if (GameController* gc = GameController::Instance.Get())
            m_Aircraft = gc->aeroplaneController;
        if (!m_Aircraft)
            m_Aircraft = FindObjectOfType<AeroplaneController>();
        return m_Aircraft.Get();
    }

private:
    // The tank in percent (100 where there is no fuel to watch).
    static float FuelPercent()
    {
        GameController* gc = GameController::Instance.Get();
        FuelController* fuel = gc ? gc->FuelController.Get() : nullptr;
        return fuel && fuel->totalFuelCapacity > 0 ? fuel->Percent() : 100.0f;
    }

    DashboardController* Dashboard()
    {
        if (!m_Dashboard)
            m_Dashboard = DashboardController::Existing();
        return m_Dashboard.Get();
    }

    // Returns a message about the first field in the table that is infinite or not a number, or an
    // empty string. Without a rigid body the angular velocity counts as good, and the caller has
    // already put a zero velocity in its place.
    static std::string NonFiniteField(const AeroplaneController& ac, const Rigidbody* rb, const Vector3& p,
                                      const Vector3& v, const Vector3& e, float time)
    {
        auto finite = [](const Vector3& w) { return std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z); };
        const std::pair<const char*, bool> fields[] = {{"position", finite(p)},
                                                       {"velocity", finite(v)},
                                                       {"euler", finite(e)},
                                                       {"angularVelocity", !rb || finite(rb->angularVelocity())},
                                                       {"Throttle", std::isfinite(ac.Throttle)},
                                                       {"EnginePower", std::isfinite(ac.EnginePower)},
                                                       {"ForwardSpeed", std::isfinite(ac.ForwardSpeed)},
                                                       {"Altitude", std::isfinite(ac.Altitude)}};
        for (const auto& [name, ok] : fields)
            if (!ok)
                return std::string("the aircraft's ") + name + " is not a number at t=" + std::to_string(time) +
                       " (a content value out of all proportion?)";
        return {};
    }

    // Carries out one entry whose time has come. What cannot be pressed or dragged is noted in the
    // outcome and does not stop the run.
    void Apply(const ScenarioInput& in)
    {
        switch (in.kind)
        {
        case ScenarioInput::Kind::Axis: CrossPlatformInputManager::SetAxis(in.name, in.value); break;
        case ScenarioInput::Kind::Button:
            // The brake is the brake button: it also moves the throttle sliders and the dashboard.
            if (in.name == "Brake")
                in.down ? BrakeButton::Press() : BrakeButton::Release();
            else if (in.down)
                CrossPlatformInputManager::SetButtonDown(in.name);
            else
                CrossPlatformInputManager::SetButtonUp(in.name);
            break;
        case ScenarioInput::Kind::Key:
            in.down ? InputFeed::KeyDown(KeyFromName(in.name)) : InputFeed::KeyUp(KeyFromName(in.name));
            break;
        case ScenarioInput::Kind::Press:
            if (!UI::IsRunning() || !UI::Press(in.name))
            {
                Debug::LogWarning("scenario: could not press " + in.name);
                m_Outcome.failedPresses.push_back(in.name);
            }
            break;
        // A prompt entry does its work by holding up the timeline in PollInput; once it is through
        // there is nothing left to send.
        case ScenarioInput::Kind::Prompt: break;
        case ScenarioInput::Kind::Drag: BeginDrag(in); break;
        }
    }

    const Scenario& m_Scenario;
    FILE* m_Trace;
    ScenarioOutcome& m_Outcome;
    // The first entry not yet dealt with; all those before it were applied or given up. m_NextShot
    // works the same way for timed screenshots.
    size_t m_NextInput = 0;
    size_t m_NextShot = 0;
    Ref<AeroplaneController> m_Aircraft;
    Ref<Autopilot> m_Autopilot;
    Ref<DashboardController> m_Dashboard;
    float m_LastHeading = 0;
    bool m_HaveHeading = false;
    std::string m_NonFinite;
    std::string m_TraceError;
    float m_Start = 0;
    // Seconds the current press has waited. A flight in progress does not count: no screen of
    // the flow comes up before its result, however long the mission takes.
    float m_Waited = 0;
    // Real seconds the current prompt input has waited, and the current input's "after".
    float m_PromptWaited = 0;
    float m_AfterWaited = 0;
    // The real time at which each prompt was first seen by a shot that wants it.
    std::map<std::string, float> m_PromptShownAt;
    // Positions in the scenario's sorted list of screenshots, which therefore must not change
    // during a run.
    std::set<size_t> m_PromptShotsTaken;
    std::string m_LastPrompt;
    // The drag in progress: step counts the moves made so far, from 0 to 8, and held the real
    // seconds spent at the end point, up to hold.
    struct Drag
    {
        bool active = false;
        int finger = 0;
        Vector2 from, to;
        int step = 0;
        float hold = 0, held = 0;
        bool release = true;
    } m_Drag;
    int m_Fingers = 0;
};

// The aircraft a mission run flies, or why the scenario's aircraft cannot fly the mission.
std::string ChooseMissionAircraft(const Scenario& scenario, std::string& aircraft)
{
    // Set at once, so the caller has an aircraft to use even when one of the early returns below
    // leaves the mission unchecked.
    aircraft = scenario.aircraft;
    PlaneCatalogue* catalogue = PlaneCatalogue::Existing();
    MissionsManager* mm = MissionsManager::Existing();
    if (!catalogue || !mm)
        return {};
    // The two preparing calls come ahead of the lookups that depend on them: the dictionary before
    // GetMission, the catalogue before its lists of planes.
    mm->ConvertToDictionary();
    Mission* m = mm->GetMission(scenario.mission);
    if (!m)
        return {}; // the mission start says what is wrong
    catalogue->EnsureBuilt();
    std::vector<std::string> offered = catalogue->PlanesForMission(m->RequiredPlanes);
    // The catalogue's own choice also goes through the check below, so a mission that offers
    // nothing is reported here too.
    if (!scenario.aircraftGiven)
        aircraft = catalogue->PlaneForMission(m->RequiredPlanes);
    if (std::find(offered.begin(), offered.end(), aircraft) != offered.end())
        return {};
    std::string list;
    for (const std::string& a : offered)
        list += (list.empty() ? "" : ", ") + a;
    return "mission \"" + scenario.mission + "\" does not offer the aircraft \"" + aircraft + "\" (it offers " + list +
           ")";
}

// Four decimals are plenty for a position or an angle in an outcome line; a value that is not
// a number stays one (the JSON library writes it as null).
json Vec(const Vector3& v)
{
    // Widens to double before rounding, so that the result prints as a short decimal: 12.345678
    // becomes 123456.78, then 123457, and is written as 12.3457.
    auto round = [](float f) { return std::isfinite(f) ? std::round(static_cast<double>(f) * 1e4) / 1e4 : f; };
    return json::array({round(v.x), round(v.y), round(v.z)});
}
} // namespace

namespace
{
// The type the language lets a signal handler write to while the program is running; volatile
// makes the loop read it anew each time. 0 means no signal has come.
volatile std::sig_atomic_t g_StopSignal = 0;

// Does nothing but keep the signal's number, because very little may be done inside a handler. The
// run loop does the rest.
extern "C" void OnStopSignal(int signal) { g_StopSignal = signal; }
} // namespace

// Has to be called before RunScenario for a run to end tidily on Ctrl+C or a termination request;
// otherwise the usual effect of these signals is to end the process with no outcome printed.
void CatchStopSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Gives the number of the last signal caught, or 0. It is not set back, so a run started after a
// signal stops before its first frame.
int StopRequested() { return g_StopSignal; }

// Runs a checked scenario to its end. Input, random numbers, settings and the world are shared by
// the whole process, so runs have to follow one another. The error in the result is empty on
// success; a run cut short by a signal also counts as one and says so in its outcome.
ScenarioResult RunScenario(const Scenario& scenario, const std::string& tracePath)
{
    ScenarioResult result;
    FILE* trace = nullptr;
    if (!tracePath.empty())
    {
        // Opened ahead of everything else, so that a path that cannot be written fails before any
        // game state has been touched. Each early return up to the main loop has to close it.
        trace = std::fopen(tracePath.c_str(), "w");
        if (!trace)
        {
            result.error = tracePath + ": cannot write the trace file";
            return result;
        }
    }
    CrossPlatformInputManager::Reset();
    // Angle rings and anything else drawn at random repeat from run to run.
    Random::InitState(kScenarioSeed);
    if (!scenario.language.empty())
    {
        // Saved too, as a player's choice is: the settings take it when they load.
        Texts::SetLanguage(scenario.language);
        PlayerPrefs::SetString("Language", scenario.language);
    }
    const bool fromMenus = !scenario.start.empty();
    // Another name for the outcome inside the result. The callbacks, the system and the closing
    // lines all write to this one object.
    ScenarioOutcome& mo = result.outcome;
    mo.fromMenus = fromMenus;
    // Everything the screen flow shows, and each mission the run starts with its last status.
    const int statusKey = 0;
    // The address of statusKey identifies these subscriptions when they are removed; its value
    // plays no part.
    SceneController::OnScreenChange.Add(&statusKey, [&mo](std::string name) { mo.screens.push_back(name); });
    Quest::OnMissionStatusChanged.Add(&statusKey, [&mo](std::string status, int) {
        mo.missionStatus = status;
        // "Start" opens a new entry in the list of missions, and any other status goes to the last
        // one opened. missionEndTime is written again by each later status, so it ends up as the
        // time of the last.
        if (status == "Start")
            mo.missions.push_back({StaticVariables::currentMissionName, status, ""});
        else
        {
            mo.missionEndTime = Time::time();
            // At the start the game may still hold the last flight's aircraft; by the end it
            // holds this one's.
            GameController* gc = GameController::Instance.Get();
            AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
            if (!mo.missions.empty())
            {
                mo.missions.back().status = status;
                if (ac)
                    mo.missions.back().aircraft = ac->m_PlaneName;
            }
        }
    });
    // The callbacks refer to local variables, so they have to be gone before the function returns.
    // The destructor sees to that on every way out, early errors included.
    struct Unsubscribe
    {
        const void* key;
        ~Unsubscribe()
        {
            Quest::OnMissionStatusChanged.Remove(key);
            SceneController::OnScreenChange.Remove(key);
        }
    } unsubscribe{&statusKey};
    // Makes the count read at the end cover this run only.
    Ads::ClearInterstitialRequests();
    // A run from the menus flies what the aircraft screen offers.
    if (!fromMenus && (scenario.aircraftGiven || scenario.mission.empty()))
        if (Status bad = Content::Validate("aircraft/" + scenario.aircraft); !bad)
        {
            if (trace)
                std::fclose(trace);
            result.error = scenario.source + ": aircraft \"" + scenario.aircraft + "\": " + bad.Error() +
                           " (skyward --list-aircraft lists the aircraft)";
            return result;
        }
    // Set before the scene is loaded, because a scene may create its aircraft while loading.
    if (!fromMenus)
        AircraftSpawner::TemplateOverride = "aircraft/" + scenario.aircraft;
    std::string err = SceneManager::LoadSceneNow(scenario.scene).Error();
    // A mission creates its aircraft after the set-up, so the choice has to stay until then.
    struct ClearOverride
    {
        // Runs on every return, so that the choice does not carry over to whatever is loaded next.
        ~ClearOverride() { AircraftSpawner::TemplateOverride.clear(); }
    } clearOverride;
    // Without a mission the scene has already made its aircraft, and nothing created later should
    // be bound to the same choice.
    if (scenario.mission.empty())
        AircraftSpawner::TemplateOverride.clear();
    if (!err.empty())
    {
        if (trace)
            std::fclose(trace);
        result.error = scenario.source + ": scene \"" + scenario.scene + "\": " + err;
        return result;
    }
    mo.mission = scenario.mission;
    if (!scenario.mission.empty())
    {
        // The aircraft must be one the mission offers, as on the aircraft screen.
        if (std::string e = ChooseMissionAircraft(scenario, mo.aircraft); !e.empty())
        {
            if (trace)
                std::fclose(trace);
            result.error = scenario.source + ": " + e;
            return result;
        }
        // Replaces the choice made before loading: when the file names no aircraft, the one the
        // mission offers may be another than the default.
        AircraftSpawner::TemplateOverride = "aircraft/" + mo.aircraft;
        // A mission is set up in the scene's first frame, as the start button would.
        World::Tick(kFrameTime);
        // The scenario system is not attached yet, so the tick before this is neither measured nor
        // traced, and no input is played in it.
        if (std::string e = StartMissionWithoutMenus(scenario.mission); !e.empty())
        {
            if (trace)
                std::fclose(trace);
            result.error = scenario.source + ": mission \"" + scenario.mission + "\": " + e;
            return result;
        }
    }
    Ref<Autopilot> autopilot;
    if (scenario.autopilot)
    {
        GameObject* pilot = GameObject::Create("Autopilot");
        // The menus reload the main scene between missions; the autopilot flies them all.
        DontDestroyOnLoad(pilot);
        autopilot = pilot->AddComponent<Autopilot>();
        autopilot->m_AnswerPrompts = scenario.answerPrompts;
    }

    ScenarioSystem system(scenario, trace, result.outcome);
    system.SetAutopilot(autopilot.Get());
    system.StartClock();
    // The world now points to an object on this function's stack. There must be no return between
    // here and RemoveSystem; the loop below leaves by break for that reason.
    World::AddSystem(&system);
    // Time can stand still (a paused game); the frame cap keeps such a run finite.
    const int maxFrames = static_cast<int>(scenario.duration / kFrameTime) * 4 + 600;
    // Without the platform layer nobody starts the input frames: do it here, so taps are seen
    // once and the interface lays out to the same size as the screen.
    const bool ownInputFrames = !Platform::IsInitialized();
    if (ownInputFrames)
    {
        InputFeed::WindowSize(Screen::width(), Screen::height());
        InputFeed::BeginFrame();
    }
    // The set-up tick may already have moved the clock, so the duration is counted from this
    // moment.
    float start = system.Now();
    float resultShownAt = -1;
    // Ends at the duration, at the frame cap or at a break. For 10 seconds the cap is about 600 *
    // 4 + 600 = 3000 frames, five times what a run with no pauses needs. The small allowance
    // prevents one extra frame caused by rounding.
    for (int frame = 0; frame < maxFrames && system.Now() - start < scenario.duration - 1e-4f; ++frame)
    {
        // Checked between frames: the frame that was running when the signal came finishes,
        // with its trace lines whole.
        if (StopRequested())
        {
            // Leaves by the ordinary way out, so a stopped run still closes its trace and reports
            // what it reached.
            mo.stopped = "signal";
            break;
        }
        World::Tick(kFrameTime);
        if (!system.NonFinite().empty())
            break;
        system.TakeDueScreenshots();
        if (ownInputFrames)
            InputFeed::BeginFrame();
        if (!SceneManager::LastError().empty())
            break;
        // Only a run with a named mission can end ahead of time. Plain scenes and runs from the
        // menus go on for the whole duration.
        if (scenario.mission.empty())
            continue;
        GamePlayUIController* hud = GamePlayUIController::Existing();
        // Remembers the first frame in which the mission has ended. With an afterResult of 0 the
        // loop ends in that same frame.
        if (resultShownAt < 0 && hud && hud->MissionEnded())
            resultShownAt = Time::unscaledTime();
        // Failure freezes game time, so the wait after the result screen is in real time.
        if (resultShownAt >= 0 && Time::unscaledTime() - resultShownAt >= scenario.afterResult)
            break;
    }
    // Whatever the timeline had not reached is written down as failed, so that a run that was too
    // short shows in its outcome.
    system.ListMissedScreenshots(system.Now() - start);
    system.ListUnusedPresses();
    if (Quest* q = Quest::Existing())
        if (Mission* m = q->m_Mission.Get())
        {
            mo.currentAmount = m->CurrentAmount;
            mo.requiredAmount = m->RequiredAmount;
        }
    mo.playerCash = PlayerPrefs::GetInt("PlayerCash");
    if (Autopilot* a = autopilot.Get())
        mo.autopilotPhase = a->Phase();
    if (fromMenus)
    {
        if (!mo.missions.empty())
            mo.mission = mo.missions.back().name;
        mo.interstitials = Ads::InterstitialRequests();
    }
    // The panel showing at the end: a result screen, or the pause menu.
    if (GamePlayUIController* hud = GamePlayUIController::Existing())
    {
        if (GameObject* v = hud->m_MissionVictoryScreen.Get(); v && v->activeInHierarchy())
            mo.panel = "Victory";
        else if (GameObject* f = hud->m_MissionFailedScreen.Get(); f && f->activeInHierarchy())
            mo.panel = "Failed";
    }
    // Looked at after the result screens, so an open pause menu is the one reported.
    if (PauseMenuController* pause = PauseMenuController::Existing(); pause && pause->isPausePanel && pause->IsOpen())
        mo.panel = "Pause";
    // Done ahead of all the returns below, because the system goes away with this function.
    World::RemoveSystem(&system);
    std::string traceError = system.TraceError();
    if (trace)
    {
        // Output is buffered, so a full disk may show only when the file is flushed or closed. An
        // error met earlier, during a step, is kept in preference.
        if (std::fflush(trace) != 0 && traceError.empty())
            traceError = std::strerror(errno);
        if (std::fclose(trace) != 0 && traceError.empty())
            traceError = std::strerror(errno);
    }
    // Errors are reported in order, one at a time: broken numbers first, then the trace, then the
    // scene. The outcome gathered so far stays in the result beside the error.
    if (!system.NonFinite().empty())
    {
        result.error = scenario.source + ": " + system.NonFinite();
        return result;
    }
    if (!traceError.empty())
    {
        result.error = tracePath + ": cannot write the trace file (" + traceError + ")";
        return result;
    }
    if (!SceneManager::LastError().empty())
    {
        result.error = scenario.source + ": " + SceneManager::LastError();
        return result;
    }

    ScenarioOutcome& o = result.outcome;
    o.time = system.Now() - start;
    // The system still answers after being taken out of the world; it merely gets no more ticks.
    AeroplaneController* ac = system.Aircraft();
    if (!ac && !o.stopped.empty())
        return result; // stopped before the aircraft was there: nothing more to tell
    // A run from the menus may well end on a menu screen, with no aircraft in the world.
    if (!ac && fromMenus)
        return result;
    if (!ac)
    {
        result.error = scenario.source + ": the scene \"" + scenario.scene + "\" has no aircraft (aircraft/" +
                       scenario.aircraft + ")";
        return result;
    }
    // The state at the very end, read straight from the aircraft; maxima and first times were
    // gathered during the steps.
    o.hasTakenFlight = ac->m_HasTakenFlight;
    o.planeCrashed = ac->PlaneCrashed;
    o.waterCrashing = ac->WaterCrashing;
    o.wheelsGrounded = ac->WheelsGrounded;
    o.position = ac->transform()->position();
    o.velocity = ac->GetRigidbody() ? ac->GetRigidbody()->velocity() : Vector3();
    o.euler = ac->transform()->eulerAngles();
    o.speed = ac->speed;
    o.altitude = ac->Altitude;
    return result;
}

// Gives the outcome as one line. This JSON type sorts its keys by name, unlike the one used for
// the trace, so the order of the assignments does not show in the output.
std::string OutcomeJson(const ScenarioOutcome& o)
{
    json j;
    j["time"] = std::round(o.time * 1000) / 1000;
    j["steps"] = o.steps;
    j["m_HasTakenFlight"] = o.hasTakenFlight;
    j["PlaneCrashed"] = o.planeCrashed;
    j["WaterCrashing"] = o.waterCrashing;
    j["WheelsGrounded"] = o.wheelsGrounded;
    j["takeOffTime"] = o.takeOffTime;
    j["crashTime"] = o.crashTime;
    j["speed"] = o.speed;
    j["Altitude"] = o.altitude;
    j["maxAltitude"] = o.maxAltitude;
    j["maxBank"] = o.maxBank;
    j["pullUpTime"] = o.pullUpTime;
    j["pullUpSeconds"] = o.pullUpSeconds;
    j["headingChange"] = o.headingChange;
    j["position"] = Vec(o.position);
    j["velocity"] = Vec(o.velocity);
    j["euler"] = Vec(o.euler);
    j["failedPresses"] = o.failedPresses;
    j["failedScreenshots"] = o.failedScreenshots;
    // Left out altogether when no prompt was shown or missed, so a run without a tutorial has
    // neither key.
    if (!o.prompts.empty() || !o.failedPrompts.empty())
    {
        j["prompts"] = o.prompts;
        j["failedPrompts"] = o.failedPrompts;
    }
    char hash[32];
    // Written as 16 hexadecimal digits in a string, with leading zeros, because many JSON readers
    // hold numbers as doubles and would lose the low bits of a 64-bit value.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(o.stateHash));
    j["stateHash"] = hash;
    j["screens"] = o.screens;
    // null when no panel was open, so the key is there in every outcome.
    j["panel"] = o.panel.empty() ? json(nullptr) : json(o.panel);
    if (o.fromMenus)
    {
        json runs = json::array();
        for (const ScenarioOutcome::MissionRun& r : o.missions)
            runs.push_back({{"mission", r.name}, {"status", r.status}, {"aircraft", r.aircraft}});
        j["missions"] = runs;
        j["interstitials"] = o.interstitials;
    }
    // These keys appear only when the run had a mission or came from the menus, where "mission" is
    // the last one started and may be empty.
    if (!o.mission.empty() || o.fromMenus)
    {
        j["mission"] = o.mission;
        j["status"] = o.missionStatus;
        j["missionEndTime"] = std::round(o.missionEndTime * 1000) / 1000;
        j["CurrentAmount"] = o.currentAmount;
        j["RequiredAmount"] = o.requiredAmount;
        j["PlayerCash"] = o.playerCash;
        j["aircraft"] = o.aircraft;
        if (!o.autopilotPhase.empty())
            j["autopilotPhase"] = o.autopilotPhase;
    }
    // Present only when a signal cut the run short; a reader can take its absence to mean that the
    // run ended by itself.
    if (!o.stopped.empty())
        j["stopped"] = o.stopped;
    // Names from a scenario file may hold any bytes: the line stays valid JSON all the same.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
} // namespace sky
