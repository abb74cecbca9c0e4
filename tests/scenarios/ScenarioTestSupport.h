#pragma once
// The fixture of the whole-game scenario tests: the game's types and content, physics and the
// interface started; a scenario played from a file beside the tests or from JSON text.
#include <string>

#include "app/Scenario.h"
#include "flight/FlightTestSupport.h"

namespace sky::test
{
class Scenarios : public FlightTest
{
public:
    void SetUp() override
    {
        FlightTest::SetUp();
        UI::Init();
    }
    void TearDown() override
    {
        World::Clear();
        UI::Shutdown();
        FlightTest::TearDown();
    }
    static ScenarioOutcome Run(const std::string& file, const std::string& trace = "")
    {
        Scenario s;
        std::string err = LoadScenarioFile(std::string(SKYWARD_SCENARIO_DIR) + "/" + file, s);
        EXPECT_EQ(err, "");
        ScenarioResult r = RunScenario(s, trace);
        EXPECT_EQ(r.error, "");
        return r.outcome;
    }
    static ScenarioOutcome RunText(const std::string& json)
    {
        Scenario s;
        std::string err = ParseScenario(json, "test.json", s);
        EXPECT_EQ(err, "");
        ScenarioResult r = RunScenario(s, "");
        EXPECT_EQ(r.error, "");
        return r.outcome;
    }
};
} // namespace sky::test
