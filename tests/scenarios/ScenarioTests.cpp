// Whole flights in the airfield scene, played from the scenario files beside this test, and
// the scenario format's error messages.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cameras/AutoCam.h"
#include "cameras/CameraFOVInterpolation.h"
#include "flight/CameraConfig.h"
#include "flight/ControlsController.h"
#include "flight/GroundDistance.h"
#include "hud/GamePlayUIController.h"
#include "scenarios/ScenarioTestSupport.h"
#include "support/PinnedHashes.h"

namespace sky::test
{
TEST_F(Scenarios, TheAirfieldWiresTheAircraftToTheCameraRigAndTheHud)
{
    ASSERT_EQ(SceneManager::LoadSceneNow("airfield").Error(), "");
    // The scene is loaded directly and not through a scenario, so no inputs are played: what
    // follows is the state of an aircraft still on the ground.
    Steps(2);
    GameController* gc = GameController::Instance.Get();
    ASSERT_NE(gc, nullptr);
    AeroplaneController* ac = gc->aeroplaneController.Get();
    // Fatal, like the other ASSERT checks on pointers here, because the lines below dereference
    // the result.
    ASSERT_NE(ac, nullptr) << "the aircraft announced itself";
    EXPECT_EQ(ac->m_PlaneName, "ZI80");
    // The cast gives null both for a missing camera and for one of another type, so the next check
    // covers the two cases at once.
    auto* cam = dynamic_cast<AutoCam*>(gc->aeroplaneAutoCam.Get());
    ASSERT_NE(cam, nullptr) << "the rig's follow camera";
    EXPECT_EQ(cam->playerVehicle.Get(), ac);
    EXPECT_EQ(cam->Target(), ac->transform());
    EXPECT_NE(gc->CameraFOVInterpolation.Get(), nullptr);
    ASSERT_NE(gc->GroundDistance.Get(), nullptr);
    EXPECT_TRUE(gc->GroundDistance->enabled());
    EXPECT_NE(gc->cameraConfig.Get(), nullptr);
    ASSERT_NE(ac->m_PlaneModel.Get(), nullptr);
    EXPECT_EQ(ac->m_PlaneModel->tag(), "PlaneModel");
    EXPECT_EQ(ac->WheelColliders().size(), 3u);
    EXPECT_FALSE(GamePlayUIController::Instance()->m_SpeedXPanel->activeSelf()) << "shown at take-off";
    // Pitch and roll are still locked at this point, before take-off.
    EXPECT_TRUE(gc->noPitchAccess);
    EXPECT_TRUE(gc->noRollAccess);
}

TEST_F(Scenarios, FullThrottleOnTheRunwayTakesOffAndClimbs)
{
    ScenarioOutcome o = Run("takeoff.json");
    EXPECT_TRUE(o.hasTakenFlight);
    EXPECT_FALSE(o.planeCrashed);
    // The window is wide on purpose of tolerance: a small change in the flight model passes here
    // and shows up in the pinned hash of the same file instead.
    EXPECT_GT(o.takeOffTime, 2);
    EXPECT_LT(o.takeOffTime, 15);
    EXPECT_GT(o.maxAltitude, 100);
    // Maximum altitude alone would also pass for a flight that peaked and then sank, so the
    // vertical speed at the end is checked too.
    EXPECT_GT(o.velocity.y, 1) << "still climbing";
}

TEST_F(Scenarios, APullBackAndBankTurnComesRound)
{
    ScenarioOutcome o = Run("turn.json");
    EXPECT_TRUE(o.hasTakenFlight);
    EXPECT_FALSE(o.planeCrashed);
    // The limit only makes sense for a heading change added up over the flight: a difference
    // wrapped to half a circle could never exceed 180, and a turn of 200 degrees would read as 160
    // the other way.
    EXPECT_GT(o.headingChange, 180) << "turned right through more than half a circle";
}

TEST_F(Scenarios, ADescentOntoTheRunwayWithTheBrakeEndsAtRest)
{
    ScenarioOutcome o = Run("landing.json");
    EXPECT_TRUE(o.hasTakenFlight);
    EXPECT_FALSE(o.planeCrashed);
    // The magnitude takes in all three axes, so neither sliding along the runway nor sinking
    // counts as rest.
    EXPECT_LT(o.velocity.Magnitude(), 0.5f) << "at rest";
    EXPECT_LT(o.altitude, 4) << "on its wheels";
    EXPECT_TRUE(o.wheelsGrounded) << "standing on the runway after the landing";
    // The sign is dropped because the runway is centred on x = 0, and a stop on either side of the
    // line is accepted.
    EXPECT_LT(std::fabs(o.position.x), 18) << "on the runway";
}

TEST_F(Scenarios, ADiveIntoTheGroundCrashes)
{
    ScenarioOutcome o = Run("ground_crash.json");
    EXPECT_TRUE(o.hasTakenFlight);
    EXPECT_TRUE(o.planeCrashed);
    // Both kinds of crash set planeCrashed; this flag is what tells ground from water.
    EXPECT_FALSE(o.waterCrashing);
}

TEST_F(Scenarios, ADiveIntoTheWaterCrashesIntoWater)
{
    ScenarioOutcome o = Run("water_crash.json");
    EXPECT_TRUE(o.planeCrashed);
    EXPECT_TRUE(o.waterCrashing);
    // Gravity is global to Physics and no part of the outcome, so it is read separately once the
    // run is over.
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.8f, 0));
}

// The two flights every change to the flight model moves: their hashes are pinned.
TEST_F(Scenarios, PinnedStateHashesOfTheTakeOffAndTheTurn)
{
    for (const char* file : {"takeoff.json", "turn.json"})
    {
        ScenarioOutcome o = Run(file);
        // The file name is part of the key, so renaming a scenario file also changes the name its
        // hash is looked up under.
        ExpectPinnedHash(std::string("scenario/") + file, HexHash(o.stateHash));
        // SetUp runs once per test, not once per pass of this loop. Without these three calls the
        // second flight would start from what the first left behind, and its hash would depend on
        // the order of the files.
        World::Clear();
        Physics::Init();
        ResetProcessState();
    }
}

TEST_F(Scenarios, AReplayGivesTheSameTrace)
{
    // Named for this process: other test runs on the machine write traces too.
    const std::string pid = std::to_string(::getpid());
    std::string a = ::testing::TempDir() + "trace_a-" + pid + ".jsonl",
                b = ::testing::TempDir() + "trace_b-" + pid + ".jsonl";
    ScenarioOutcome first = Run("turn.json", a);
    // The second run has to start from the same state as the first, or a difference would say
    // nothing about the replay itself.
    World::Clear();
    Physics::Init();
    ResetProcessState();
    ScenarioOutcome second = Run("turn.json", b);
    // The hash says whether the runs agree; the line by line comparison below shows the first step
    // where they part.
    EXPECT_EQ(first.stateHash, second.stateHash);
    std::ifstream fa(a), fb(b);
    std::string la, lb, last;
    int lines = 0;
    // The first trace drives the loop. If the second is shorter, the getline inside fails; if it
    // is longer, the check after the loop finds the extra line.
    while (std::getline(fa, la))
    {
        ASSERT_TRUE(std::getline(fb, lb));
        ASSERT_EQ(la, lb) << "line " << lines;
        last = la;
        ++lines;
    }
    EXPECT_FALSE(std::getline(fb, lb));
    // One trace line is written per step, with no header. This also catches two empty traces,
    // which would otherwise compare as equal.
    EXPECT_EQ(lines, first.steps);
    // The quotes are part of each search text: a bare t would match inside almost any other key.
    for (const char* key : {"\"t\"", "\"position\"", "\"euler\"", "\"RollInput\"", "\"m_MaxEnginePower\"",
                            "\"WheelsGrounded\"", "\"drag\"", "\"angularDrag\"", "\"aeroFactor\""})
        EXPECT_NE(last.find(key), std::string::npos) << key;
}

TEST_F(Scenarios, PressesTapTheNamedInterfaceElements)
{
    Scenario s;
    // A press name is not checked while parsing, unlike axis and button names. The unknown one
    // therefore parses, the run goes on without an error, and the name ends up in failedPresses.
    ASSERT_EQ(ParseScenario(R"({"scene": "airfield", "duration": 1.5,
        "inputs": [{"t": 0.5, "press": "ControlToggle"}, {"t": 0.6, "press": "NoSuchButton"}]})",
                            "press.json", s),
              "");
    ScenarioResult r = RunScenario(s, "");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(ControlsController::Existing()->m_ControlType, Enums::ControlType::Tilt) << "the toggle was tapped";
    ASSERT_EQ(r.outcome.failedPresses.size(), 1u);
    EXPECT_EQ(r.outcome.failedPresses[0], "NoSuchButton");
}

TEST_F(Scenarios, AMissingSceneIsAnError)
{
    Scenario s;
    // Parsing accepts any plain scene name; whether the scene exists only comes out when the
    // scenario is run.
    ASSERT_EQ(ParseScenario(R"({"scene": "nowhere", "duration": 1})", "missing.json", s), "");
    ScenarioResult r = RunScenario(s, "");
    EXPECT_NE(r.error.find("nowhere"), std::string::npos) << r.error;
}

TEST(ScenarioFormat, BadFilesGetAMessageNamingThePlace)
{
    struct Row
    {
        const char* text;
        // A part of the message, not the whole of it.
        const char* expected;
    };
    const Row rows[] = {
        {"{", "bad.json:1:2: not valid JSON"},
        {"{\n  \"scene\": \"airfield\",,\n  \"duration\": 10}", "bad.json:2:23: not valid JSON"},
        {R"({"scene": "airfield", "duration": 1e400})", "bad.json:1:35: not valid JSON: number out of range: 1e400"},
        {R"({"scene": "airfield", "duration": 10, "screenshots": [{"t": 1, "file": "a.png", "size": 2}]})",
         "screenshots[0]: unknown key \"size\""},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "axis": "Throttle", "value": 1, "down": true}]})",
         "inputs[0].down: \"down\" belongs to a button or key input"},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "button": "Brake", "down": true, "value": 1}]})",
         "inputs[0].value: \"value\" belongs to an axis input"},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "press": "SpeedX2", "down": false}]})",
         "inputs[0].down: \"down\" belongs to a button or key input"},
        {"[]", "expected an object"},
        {R"({"duration": 10})", "scene: expected a scene name"},
        {R"({"scene": "../x", "duration": 10})", "scene: expected a plain scene name"},
        {R"({"scene": "airfield"})", "duration: expected a number of seconds"},
        {R"({"scene": "airfield", "duration": -1})", "duration: expected more than 0"},
        {R"({"scene": "airfield", "duration": 10, "inputs": {}})", "inputs: expected a list"},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"axis": "Throttle", "value": 1}]})",
         "inputs[0]: expected \"t\""},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "axis": "Throttle"}]})",
         "inputs[0]: expected \"value\""},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "axis": "Throttle", "value": 2}]})",
         "inputs[0].value: expected a number from -1 to 1"},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "button": "Brake"}]})",
         "inputs[0]: expected \"down\""},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "axis": "Throttle", "value": 1, "press": "X"}]})",
         "exactly one of"},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "presss": "X"}]})", "unknown key \"presss\""},
        {R"({"scene": "airfield", "duration": 10, "durration": 5})", "unknown key \"durration\""},
        {R"({"scene": "airfield", "duration": 10, "screenshots": [{"t": 1}]})", "screenshots[0]"},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "axis": "Throtle", "value": 1}]})",
         "inputs[0].axis: unknown axis \"Throtle\""},
        {R"({"scene": "airfield", "duration": 10, "inputs": [{"t": 1, "button": "Brakes", "down": true}]})",
         "inputs[0].button: unknown button \"Brakes\""},
    };
    for (const Row& r : rows)
    {
        // A fresh Scenario per row keeps anything a failed parse filled in away from the next one.
        Scenario s;
        std::string err = ParseScenario(r.text, "bad.json", s);
        // Only the first three rows spell out the file name, so it is checked here for every row.
        EXPECT_NE(err.find("bad.json"), std::string::npos) << r.text;
        EXPECT_NE(err.find(r.expected), std::string::npos) << r.text << " gave: " << err;
    }
    Scenario s;
    // The inputs are given at 3, 1 and 0 seconds and must come out as 0, 1, 3, which puts the
    // throttle first and the press last. The aircraft is left out to check its default.
    EXPECT_EQ(ParseScenario(R"({"scene": "airfield", "duration": 5, "inputs": [{"t": 3, "press": "SpeedX2"},
        {"t": 1, "button": "Brake", "down": true}, {"t": 0, "axis": "Throttle", "value": 1}]})",
                            "good.json", s),
              "");
    ASSERT_EQ(s.inputs.size(), 3u);
    EXPECT_EQ(s.inputs[0].name, "Throttle") << "sorted by time";
    EXPECT_EQ(s.inputs[2].kind, ScenarioInput::Kind::Press);
    EXPECT_EQ(s.aircraft, "ZI80");
}

TEST(ScenarioFormat, TheExecutableRejectsABadFileWithStatus2)
{
    // The inner block closes the stream, so the text is on disk before the program reads it.
    std::string file = ::testing::TempDir() + "bad_scenario.json";
    {
        std::ofstream f(file);
        f << R"({"scene": "airfield", "duration": "long"})";
    }
    std::string cmd = std::string(SKYWARD_BINARY) + " --headless --data-dir " + ::testing::TempDir() + " --scenario " +
                      file + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
} // namespace sky::test
