// The scenario file parser: any bytes give a scenario or a message naming the file, and the
// outcome line built from what was parsed (names included) is always JSON.

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzTarget.h"
#include "app/Scenario.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    sky::Scenario s;
    const std::string error = sky::ParseScenario(text, "fuzz.json", s);
    if (!error.empty())
    {
        if (error.rfind("fuzz.json", 0) != 0)
            std::abort(); // every message names the file
        return 0;
    }
    sky::ScenarioOutcome o;
    o.mission = s.mission;
    for (const sky::ScenarioInput& in : s.inputs)
        o.failedPresses.push_back(in.name);
    for (const sky::ScenarioShot& shot : s.screenshots)
        o.failedScreenshots.push_back(shot.file);
    if (!nlohmann::json::accept(sky::OutcomeJson(o)))
        std::abort();
    return 0;
}
