// The game's own content: every file under content/ loads with the game's behaviours; a bad
// value in any of them stops the game before its first frame with one message naming that
// file (exit status 1), except a sound recipe, which costs only its sound; the generated
// gameplay scene is what its script makes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "app/GameTypes.h"
#include "engine/audio/Synth.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Textures.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace content_files
{
using GameRun = sky::test::CommandResult;

// The game with these arguments; stdout and stderr together.
GameRun RunGame(const std::string& args)
{
    return sky::test::RunCommand(std::string(SKYWARD_BINARY) + " " + args + " 2>&1");
}

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Every .json file under content/, as a path relative to it.
std::vector<std::string> ContentFiles()
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(SKYWARD_CONTENT_DIR))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), SKYWARD_CONTENT_DIR).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// Sound recipes are read by the synthesiser when their clip is first played, not by the
// content loader.
bool IsSoundRecipe(const std::string& rel) { return rel.rfind("sounds/", 0) == 0; }

// A copy of the content folder for one case, removed at the end of the test process.
fs::path ContentCopy(const std::string& name)
{
    static const fs::path base = fs::temp_directory_path() / ("skyward-content-files-" + std::to_string(::getpid()));
    static struct Cleanup
    {
        ~Cleanup() { fs::remove_all(base); }
    } cleanup;
    fs::path dir = base / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(SKYWARD_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    return dir;
}

// The flags that make the game reach a file: a scene other than the start and mission scenes
// is started by name; everything else is reached from those.
std::string ArgsReaching(const std::string& rel)
{
    if (rel.rfind("scenes/", 0) == 0 && rel != "scenes/GamePlay.json" && rel != "scenes/airfield.json")
        return "--scene " + fs::path(rel).stem().string();
    return "--scene airfield";
}

std::string Flat(const std::string& rel) { return std::regex_replace(rel, std::regex("[/. ]"), "_"); }
} // namespace content_files
using namespace content_files;

TEST(ContentFiles, EveryFileLoadsWithTheGamesBehaviours)
{
    sky::RegisterGameTypes();
    std::vector<std::string> files = ContentFiles();
    ASSERT_GE(files.size(), 10u);
    ASSERT_TRUE(sky::Content::Install().IsOk()) << "layer names first: scenes use them";
    for (const std::string& rel : files)
    {
        SCOPED_TRACE(rel);
        if (IsSoundRecipe(rel))
        {
            sky::Synth::Parsed p = sky::Synth::ParseRecipe(ReadText(fs::path(SKYWARD_CONTENT_DIR) / rel), rel);
            EXPECT_EQ(p.error, "");
            continue;
        }
        // The settings and the text table are read by Install; every other file is a scene or a
        // template.
        bool data = rel == "settings.json" || rel == "ui/texts.json";
        sky::Status s = data ? sky::Content::Install() : sky::Content::Validate(rel);
        EXPECT_TRUE(s) << s.Error();
    }
    sky::SceneManager::SetBuilder(nullptr);
    sky::World::Clear();
}

// Textures are loaded by name when something is first drawn with them, so a name that no file
// or generator answers would only show as an untextured part and a log line in flight.
TEST(ContentFiles, EveryTextureTheContentNamesExists)
{
    std::set<std::string> names;
    std::function<void(const json&)> collect = [&](const json& j) {
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
            {
                bool textureList = it.key().find("Textures") != std::string::npos && it.value().is_array();
                if (it.key() == "texture" && it.value().is_string())
                    names.insert(it.value().get<std::string>());
                else if (textureList)
                    for (const json& n : it.value())
                        if (n.is_string())
                            names.insert(n.get<std::string>());
                collect(it.value());
            }
        else if (j.is_array())
            for (const json& e : j)
                collect(e);
    };
    for (const std::string& rel : ContentFiles())
        if (!IsSoundRecipe(rel))
            collect(json::parse(ReadText(fs::path(SKYWARD_CONTENT_DIR) / rel), nullptr, false));
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        auto t = sky::Textures::Load(name);
        EXPECT_TRUE(t.IsOk()) << t.Error();
    }
    sky::Textures::Unload();
}

// Each file gets a value no loader accepts, in the place its kind of file allows; the game must
// refuse to start and name that file, whether the file is read at start or only when a mission
// would reach it.
TEST(ContentFiles, ABadValueInAnyFileStopsTheGameNamingThatFile)
{
    struct Case
    {
        std::string rel;
        std::string variant; // "field": an unknown field in a behaviour; "number": 1e400
        fs::path dir;
        std::future<GameRun> run;
    };
    std::vector<Case> cases;
    for (const std::string& rel : ContentFiles())
        for (const char* variant : {"field", "number"})
            if (!IsSoundRecipe(rel))
            {
                Case c{rel, variant, ContentCopy(Flat(rel) + "-" + variant), {}};
                fs::path file = c.dir / "content" / rel;
                std::string text = ReadText(file);
                if (c.variant == "number")
                {
                    // The first number in the file becomes one beyond the range of a double.
                    // The first number in the file (or a new key, in a file without numbers) becomes
                    // one beyond the range of a double.
                    std::smatch m;
                    if (std::regex_search(text, m, std::regex(R"([:\[,] *(-?[0-9]+(\.[0-9]+)?))")))
                        text.replace(static_cast<size_t>(m.position(1)), static_cast<size_t>(m.length(1)), "1e400");
                    else
                        text.insert(text.find('{') + 1, "\"comment\": 1e400,");
                }
                else
                {
                    json j = json::parse(text);
                    json* obj = j.contains("object")    ? &j["object"]
                                : j.contains("objects") ? &j["objects"][0]
                                                        : nullptr;
                    if (j.contains("texts")) // ui/texts.json: a key whose value is not a text
                    {
                        j["texts"]["bogusKey"] = 1;
                    }
                    else if (!obj) // settings.json
                    {
                        j["layers"]["40"] = "Nowhere";
                    }
                    else
                    {
                        // The first object that has a behaviour, depth first.
                        std::vector<json*> todo{obj};
                        json* found = nullptr;
                        while (!todo.empty() && !found)
                        {
                            json* o = todo.back();
                            todo.pop_back();
                            if (o->contains("components") && !(*o)["components"].empty())
                                found = o;
                            else if (o->contains("children"))
                                for (auto& k : (*o)["children"])
                                    todo.push_back(&k);
                        }
                        if (found)
                            (*found)["components"][0]["bogusField"] = 1;
                        else
                            (*obj)["bogusKey"] = 1;
                    }
                    text = j.dump(1);
                }
                WriteText(file, text);
                cases.push_back(std::move(c));
            }
    // A few at a time: each is a whole game start.
    for (size_t i = 0; i < cases.size(); i += 4)
    {
        for (size_t k = i; k < std::min(cases.size(), i + 4); ++k)
        {
            Case& c = cases[k];
            std::string args = "--headless --frames 2 --data-dir " + (c.dir / "data").string() + " --content-dir " +
                               (c.dir / "content").string() + " " + ArgsReaching(c.rel);
            c.run = std::async(std::launch::async, [args] { return RunGame(args); });
        }
        for (size_t k = i; k < std::min(cases.size(), i + 4); ++k)
        {
            Case& c = cases[k];
            GameRun r = c.run.get();
            SCOPED_TRACE(c.rel + " (" + c.variant + ")");
            EXPECT_EQ(r.status, 1) << r.output;
            // One error line, and it starts with the file the fault is in.
            std::vector<std::string> errors;
            std::istringstream lines(r.output);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("error: ", 0) == 0)
                    errors.push_back(line.substr(7));
            ASSERT_EQ(errors.size(), 1u) << r.output;
            EXPECT_EQ(errors[0].rfind(c.rel + ":", 0), 0u) << errors[0];
            const char* expected = c.variant == "number"      ? "number out of range"
                                   : c.rel == "settings.json" ? "layers.40"
                                                              : "bogus";
            EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
        }
    }
}

// A start remembers content it checked and found good, and the next start with the same content
// skips the check; a file changed since is checked again and stops the game as before. A table
// of the same start with the content as it is, broken, and mended.
TEST(ContentFiles, AFileChangedSinceTheLastGoodCheckIsCheckedAgain)
{
    fs::path dir = ContentCopy("remembered");
    fs::path file = dir / "content" / "aircraft" / "Kestrel A2.json";
    const std::string good = ReadText(file);
    json broken = json::parse(good);
    broken["object"]["bogusKey"] = 1;
    struct Step
    {
        std::string text;
        int status;
    };
    const Step steps[] = {{good, 0}, {good, 0}, {broken.dump(1), 1}, {broken.dump(1), 1}, {good, 0}};
    for (const Step& step : steps)
    {
        WriteText(file, step.text);
        GameRun r = RunGame("--headless --frames 2 --scene airfield --data-dir " + (dir / "data").string() +
                            " --content-dir " + (dir / "content").string());
        EXPECT_EQ(r.status, step.status) << r.output;
        if (step.status != 0)
        {
            EXPECT_NE(r.output.find("aircraft/Kestrel A2.json: "), std::string::npos) << r.output;
        }
        EXPECT_TRUE(fs::exists(dir / "data" / "content-checked"));
    }
}

// A broken sound recipe leaves the game running: one line names the recipe and its fault, and
// that sound stays silent.
TEST(ContentFiles, ABrokenSoundRecipeCostsOnlyItsSound)
{
    fs::path dir = ContentCopy("broken-sound");
    WriteText(dir / "content" / "sounds" / "engine" / "piston.json", R"({"length": 2, "layers": [{"wave": "buzz"}]})");
    GameRun r = RunGame("--headless --frames 30 --data-dir " + (dir / "data").string() + " --content-dir " +
                        (dir / "content").string() + " --scene airfield");
    EXPECT_EQ(r.status, 0) << r.output;
    // (Other parts' complaints about other content are their tests' business.)
    std::vector<std::string> errors;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("error: audio", 0) == 0 || line.find("sounds/") != std::string::npos)
            errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << r.output;
    EXPECT_NE(errors[0].find("sounds/engine/piston.json: layers[0].wave"), std::string::npos) << errors[0];
}

// The gameplay scene is generated from the airfield by a script; what is committed must be what
// the script makes today.
TEST(ContentFiles, TheGameplaySceneIsWhatItsScriptMakes)
{
    fs::path dir = ContentCopy("generated");
    fs::path scene = dir / "content" / "scenes" / "GamePlay.json";
    fs::remove(scene);
    sky::test::CommandResult r =
        sky::test::RunCommand("python3 " + (dir / "content" / "tools" / "make_gameplay_scene.py").string() + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string made = ReadText(scene);
    std::string committed = ReadText(fs::path(SKYWARD_CONTENT_DIR) / "scenes" / "GamePlay.json");
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(json::parse(made) == json::parse(committed))
        << "content/scenes/GamePlay.json differs from what content/tools/make_gameplay_scene.py makes: run it again";
    EXPECT_TRUE(made == committed) << "same content, other layout: run the script again";
}
