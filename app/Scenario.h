#pragma once
// Scripted flights: a scenario file names a scene, an aircraft, a duration and a timeline of
// inputs; the runner plays it in the frame loop at a fixed frame time and reports what
// happened as one JSON line. On request it writes a trace, one JSON object per physics step.
//
//   {"scene": "airfield", "aircraft": "ZI80", "duration": 60,
//    "inputs": [{"t": 0, "axis": "Throttle", "value": 1},
//               {"t": 20, "button": "Brake", "down": true},
//               {"t": 30, "press": "SpeedX2"},
//               {"t": 40, "key": "LeftArrow", "down": true}],
//    "screenshots": [{"t": 12, "file": "turn.png"}]}
//
// Or a mission instead of a scene: {"mission": "NAME", "autopilot": true, "duration": 240}
// loads the gameplay scene, starts the mission as the menus would and, with the autopilot,
// flies it; the run ends a little after the mission's result screen opens.
//
// Or the whole game from its first screen: {"start": "menus", "autopilot": true, "duration":
// 600, "inputs": [{"press": "PlayButton"}, {"press": "Mode_Career"}, ...]} runs the start-up
// scene and the menus as a plain start does. A press without "t" waits (after the input
// before it) until the element is shown and can be pressed, at most 60 s; the autopilot flies
// whatever mission the menus start. Such a run's clock is real time (a paused game stops
// game time), and it lasts its whole duration.
//
// Tutorial missions are answered with the controls the prompts ask for: {"prompt": "KEY"}
// waits until the prompt KEY shows (at most 300 real seconds), {"drag": "Joystick", "x": 0,
// "y": -0.8, "hold": 2} puts a finger on the element, moves it and holds it there, {"drag":
// "Throttle", "value": 1} slides a slider, and presses tap buttons ("Booster_LoopTheLoop",
// "SpeedX2", "OkayButton"). With "autopilot": true and "answerPrompts": false the autopilot
// flies but leaves the prompts to the inputs. "language": "zh" shows the Chinese texts.
//
// Lifecycle: Scenario values are plain data, parsed once. RunScenario loads the scene, runs
// it to the end and leaves the world as it is (the caller clears it). Everything it uses must
// be set up first: component types registered, content installed, physics and UI started.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace sky
{
// The gameplay scene, where the missions live.
inline constexpr const char* kMissionScene = "GamePlay";

struct ScenarioInput
{
    enum class Kind
    {
        Axis,   // set virtual axis `name` to `value`
        Button, // hold (down) or release virtual button `name`
        Press,  // tap the UI element named `name`
        Key,    // hold (down) or release the keyboard key `name` (as the window would report it)
        Prompt, // wait until the tutorial prompt `name` shows
        Drag    // a finger on the UI element `name`: down, moved to (x, y) or to `value`, held, up
    };
    float t = 0;
    // A press without a time: it waits until the element can be pressed.
    bool wait = false;
    // Real seconds it waits first, once the input before it is done (a player reading a prompt).
    float after = 0;
    Kind kind = Kind::Axis;
    std::string name;
    float value = 0;
    bool down = false;
    // Drags: where the finger goes, in halves of the element's size from its centre (x right,
    // y up), or for a slider the value it moves to (0..1, `hasValue`); how long it stays down
    // there (real seconds); whether it lifts at the end.
    float x = 0, y = 0;
    bool hasValue = false;
    float hold = 0;
    bool release = true;
};

struct ScenarioShot
{
    float t = 0;
    std::string file;
    // Instead of a time: taken `t` real seconds after the tutorial prompt of this key shows.
    std::string prompt;
};

struct Scenario
{
    std::string source; // file name, for messages
    std::string scene;
    std::string mission;
    // "menus": the run starts at the start-up scene, as a plain start does.
    std::string start;
    bool autopilot = false;
    std::string aircraft = "ZI80";
    // False: a mission run flies the aircraft the player would (the stored choice if the
    // mission offers it, else the first it offers).
    bool aircraftGiven = false;
    float duration = 0;
    // Sorted by t (stable) when every input has a time; in file order when some press waits.
    std::vector<ScenarioInput> inputs;
    std::vector<ScenarioShot> screenshots;
    // Mission runs: real seconds the run goes on after the result screen opened (its jingle).
    float afterResult = 0.5f;
    // With the autopilot: whether it answers the tutorial prompts too (false: the inputs do).
    bool answerPrompts = true;
    // The texts' language for the run ("zh", "en"); empty: the player's setting.
    std::string language;
};

// Empty string, or a message naming the file, the place in it and what was expected.
std::string ParseScenario(const std::string& text, const std::string& source, Scenario& out);
std::string LoadScenarioFile(const std::string& path, Scenario& out);

struct ScenarioOutcome
{
    float time = 0;
    int steps = 0;
    bool hasTakenFlight = false;
    bool planeCrashed = false;
    bool waterCrashing = false;
    bool wheelsGrounded = false;
    float takeOffTime = -1;
    float crashTime = -1;
    Vector3 position;
    Vector3 velocity;
    Vector3 euler;
    float speed = 0;
    float altitude = 0;
    float maxAltitude = 0;
    // The largest bank angle (degrees, either way) over the run.
    float maxBank = 0;
    // When the low-altitude warning ("PULL UP") first showed (-1: never), and for how long.
    float pullUpTime = -1;
    float pullUpSeconds = 0;
    // Heading change over the run in degrees, signed (positive: turned right), unwrapped.
    float headingChange = 0;
    std::vector<std::string> failedPresses;
    // Tutorial prompts: every one shown, in order, and those waited for in vain.
    std::vector<std::string> prompts;
    std::vector<std::string> failedPrompts;
    std::vector<std::string> failedScreenshots;
    // Hash of every step's state: equal runs give equal hashes.
    uint64_t stateHash = 0;
    // Mission runs.
    std::string mission;
    std::string missionStatus; // "", "Start", "Complete" or "Failed"
    float missionEndTime = -1; // when it completed or failed
    int currentAmount = 0;
    int requiredAmount = 0;
    int playerCash = 0;
    std::string autopilotPhase;
    // Runs that start at the menus: every screen shown, in order; the result or pause panel
    // showing at the end ("Victory", "Failed", "Pause"; empty: none); each mission started,
    // with its last status and the aircraft flown in it.
    bool fromMenus = false;
    std::vector<std::string> screens;
    std::string panel;
    struct MissionRun
    {
        std::string name;
        std::string status;
        std::string aircraft;
    };
    std::vector<MissionRun> missions;
    std::vector<std::string> interstitials;
    std::string aircraft; // mission runs: the aircraft flown
    // "signal" when SIGINT or SIGTERM stopped the run before its end.
    std::string stopped;
};

struct ScenarioResult
{
    std::string error; // empty when the run happened
    ScenarioOutcome outcome;
};

// From now on SIGINT and SIGTERM only ask the run to stop: it ends after the frame in progress,
// with its outcome marked "stopped": "signal" (instead of the process dying mid-line).
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopRequested();

// tracePath empty: no trace. A run ends in an error when the aircraft's state stops being
// numbers (NaN or infinity) or the trace cannot be written.
ScenarioResult RunScenario(const Scenario& scenario, const std::string& tracePath);
std::string OutcomeJson(const ScenarioOutcome& o);
} // namespace sky
