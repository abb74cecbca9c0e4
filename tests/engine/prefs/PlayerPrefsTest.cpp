/*
 * Exercises the static PlayerPrefs interface: typed reads and writes, deletion, odd keys, the JSON
 * dump, calls with no store open, and the choice of data directory. The open store is state shared
 * by the whole process, so the fixture opens it on its own temporary folder before a test body
 * runs and closes it afterwards. Tests that care about what reached the disk open the same folder
 * again and read back through the same getters. A LogCapture is created just before the calls
 * whose messages matter. The directory cases need no store and run outside the fixture, changing
 * only environment variables.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "PrefsTestSupport.h"

namespace sky::test
{
namespace
{
namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body. Falling back to memory counts as
    // failure because values would then not outlive a reopen.
    void SetUp() override
    {
        const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(m_dir.Str());
        ASSERT_FALSE(opened.inMemory) << opened.problem;
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Opens the folder again without closing first, so Open itself has to replace the current
    // store. A store moved aside is also a failure: the fresh, empty one would let the deletion
    // checks pass for the wrong reason.
    void Reopen()
    {
        const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(m_dir.Str());
        ASSERT_FALSE(opened.inMemory || opened.movedAside) << opened.problem;
    }

    TempDir m_dir;
};

TEST_F(PlayerPrefsTest, GettersReadOnlyTheirOwnTypeAndDefaultOtherwise)
{
    PlayerPrefs::SetInt("int", 42);
    PlayerPrefs::SetFloat("float", 1.5f);
    PlayerPrefs::SetString("string", "text");

    // One row gives the result expected from each of the three getters for one key, whatever type
    // the key was written with.
    struct Case
    {
        const char* key;
        bool has;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The defaults 7, 7.5 and "fallback" differ from the stored values, so a silent conversion
    // shows. For "float", GetInt has to give 7, not the 1 that cutting 1.5 would give.
    const Case cases[] = {
        {"int", true, 42, 7.5f, "fallback"},
        {"float", true, 7, 1.5f, "fallback"},
        {"string", true, 7, 7.5f, "text"},
        {"absent", false, 7, 7.5f, "fallback"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.has);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 7.5f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "fallback"), c.asString);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
}

TEST_F(PlayerPrefsTest, WritingAnotherTypeReplacesTheValue)
{
    PlayerPrefs::SetInt("ControlSettings", 1);
    PlayerPrefs::SetString("ControlSettings", "JoyStick");
    Reopen();

    // The default of -5 is neither the old 1 nor the built-in 0, so getting it back proves that
    // the int is gone and the argument was used.
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSettings", -5), -5);
    EXPECT_EQ(PlayerPrefs::GetString("ControlSettings"), "JoyStick");
    const auto all = PlayerPrefs::All();
    // Exactly one entry may remain. A store that told entries apart by key and type would still
    // hold the int beside the string.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].type, PrefType::String);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllLast)
{
    PlayerPrefs::SetInt("PlayerCash", 120);
    PlayerPrefs::SetString("PlayerRank", "Cadet");
    LogCapture log;
    PlayerPrefs::DeleteKey("PlayerCash");
    // Deleting a key that does not exist is a normal no-op and must not log anything.
    PlayerPrefs::DeleteKey("NeverWritten");
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << log.All();

    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCash"));
    EXPECT_EQ(PlayerPrefs::GetString("PlayerRank"), "Cadet");

    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_TRUE(PlayerPrefs::All().empty());
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreStoredVerbatim)
{
    // The list mixes SQL quoting, LIKE wildcards, parameter markers, keys that differ only in case
    // or a trailing space, and the empty key. The two NUL keys are built with an explicit length
    // of 10, as a plain literal would stop at the NUL. They differ only in their last byte, so
    // cutting at the NUL would merge both into "nul".
    std::vector<std::string> keys = {
        "'",
        "\"",
        "'; DROP TABLE prefs; --",
        "x' OR '1'='1",
        "Robert'); DELETE FROM prefs; --",
        "%",
        "_",
        "?1",
        ":key",
        "a",
        "a ",
        "A",
        "",
        "飞行员",
        "🛩️ pilot",
        std::string("nul\0inside", 10),
        std::string("nul\0insidf", 10),
        "line\nbreak",
    };
    for (const std::string& key : keys)
        PlayerPrefs::SetString(key, "value of " + key);
    Reopen();

    // Each value contains its own key, so two keys that were folded together cannot both read back
    // correctly.
    for (const std::string& key : keys)
        EXPECT_EQ(PlayerPrefs::GetString(key), "value of " + key) << "key " << testing::PrintToString(key);
    // std::string orders by unsigned byte value, so this also fixes the order All() must return:
    // "A" before "a", and "a" before "a ".
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> stored;
    for (const PlayerPrefs::Entry& e : PlayerPrefs::All())
        stored.push_back(e.key);
    EXPECT_EQ(stored, keys);
}

TEST_F(PlayerPrefsTest, NaNIsRefusedAndTheOldValueKept)
{
    PlayerPrefs::SetFloat("SoundVolume", 0.75f);
    LogCapture log;
    PlayerPrefs::SetFloat("SoundVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.Find(LogLevel::Warning, {"SoundVolume", "NaN"}).size(), 1u) << log.All();
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.75f);
}

TEST_F(PlayerPrefsTest, DumpJsonListsEveryKeyWithTypeAndValue)
{
    PlayerPrefs::SetInt("PlayerCash", 120);
    PlayerPrefs::SetString("ControlSettings", "Tilt");
    PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    PlayerPrefs::SetFloat("SoundVolume", 2.0f);
    // The whole text is compared, so sorted keys, the lack of spaces and the number format are all
    // part of the contract. A float of 2 is written as 2.0.
    EXPECT_EQ(PlayerPrefs::DumpJson(), R"({"ControlSettings":{"type":"string","value":"Tilt"},)"
                                       R"("MusicVolume":{"type":"float","value":0.5},)"
                                       R"("PlayerCash":{"type":"int","value":120},)"
                                       R"("SoundVolume":{"type":"float","value":2.0}})");
}

TEST_F(PlayerPrefsTest, DumpJsonIsValidForAnyKeyOrValue)
{
    for (const PlayerPrefs::Entry& e : SampleValues())
    {
        // The setter has to follow the entry's type, since std::get throws when the variant holds
        // another alternative.
        if (e.type == PrefType::Int)
            PlayerPrefs::SetInt(e.key, std::get<int>(e.value));
        else if (e.type == PrefType::Float)
            PlayerPrefs::SetFloat(e.key, std::get<float>(e.value));
        else
            PlayerPrefs::SetString(e.key, std::get<std::string>(e.value));
    }
    PlayerPrefs::SetString("quote\" back\\slash \x01 \x7f", "bell\a");
    // None of these sequences is valid UTF-8: 0xff never occurs in it, ed a0 80 encodes a
    // surrogate, and e2 82 is a three-byte character without its end.
    PlayerPrefs::SetString("bad \xff utf8 \xed\xa0\x80", "cut \xe2\x82");

    nlohmann::json dump;
    ASSERT_NO_THROW(dump = nlohmann::json::parse(PlayerPrefs::DumpJson()));
    ASSERT_TRUE(dump.is_object());
    // The two extra keys must stay separate members next to the samples.
    EXPECT_EQ(dump.size(), SampleValues().size() + 2);

    for (const PlayerPrefs::Entry& e : SampleValues())
    {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(dump.contains(e.key));
        const nlohmann::json& item = dump[e.key];
        EXPECT_EQ(item["type"], PrefTypeName(e.type));
        if (e.type == PrefType::Int)
            EXPECT_EQ(item["value"].get<int>(), std::get<int>(e.value));
        else if (e.type == PrefType::String)
            EXPECT_EQ(item["value"].get<std::string>(), std::get<std::string>(e.value));
        else if (std::isinf(std::get<float>(e.value)))
            EXPECT_TRUE(item["value"].is_null());
        else
            EXPECT_EQ(static_cast<float>(item["value"].get<double>()), std::get<float>(e.value));
    }
    EXPECT_EQ(dump["quote\" back\\slash \x01 \x7f"]["value"], "bell\a");
    // Each bad byte becomes one U+FFFD (ef bf bd): one for ff, three for ed a0 80, two for the cut
    // e2 82.
    EXPECT_EQ(dump["bad \xef\xbf\xbd utf8 \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"]["value"],
              "cut \xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(PlayerPrefsTest, WithoutAStoreWritesWarnAndReadsDefault)
{
    PlayerPrefs::Close();
    LogCapture log;
    // The name doubles as text that the warning must contain, next to the quoted key.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"SetInt", [] { PlayerPrefs::SetInt("PlayerCash", 1); }},
        {"SetFloat", [] { PlayerPrefs::SetFloat("PlayerCash", 1.0f); }},
        {"SetString", [] { PlayerPrefs::SetString("PlayerCash", "1"); }},
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("PlayerCash"); }},
    };
    for (const auto& [name, write] : writes)
    {
        SCOPED_TRACE(name);
        const int before = log.Count(LogLevel::Warning);
        write();
        EXPECT_EQ(log.Count(LogLevel::Warning), before + 1);
        EXPECT_EQ(log.Find(LogLevel::Warning, {name, "\"PlayerCash\""}).size(), 1u) << log.All();
    }
    PlayerPrefs::DeleteAll();
    // Four writes above plus DeleteAll make five. DeleteAll stands apart because it has no key to
    // look for in its message.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);

    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCash"));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCash", "x"), "x");
    EXPECT_EQ(PlayerPrefs::DumpJson(), "{}");

    // Opening afterwards shows that the dropped writes were not held back and applied later.
    Reopen();
    EXPECT_TRUE(PlayerPrefs::All().empty());
}

TEST_F(PlayerPrefsTest, OpenSwitchesStoresAndCreatesMissingFolders)
{
    PlayerPrefs::SetInt("FirstStoreOnly", 1);
    // Two levels are missing, so creating just the last folder would not be enough.
    const fs::path nested = m_dir.Path() / "other" / "deeper";
    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(nested.string());
    EXPECT_EQ(opened.path, (nested / "prefs.db").string());
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.db"));
    EXPECT_FALSE(PlayerPrefs::HasKey("FirstStoreOnly"));

    // Going back shows that the switch lost nothing from the first store.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstStoreOnly"), 1);
}

// Sets or unsets the variables for one scope and puts the old values back.
class EnvOverride
{
public:
    EnvOverride(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        // Null means unset, which is a different case from an empty string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, at the wrong moment.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    // Empty when the variable did not exist, so that it is unset again rather than left as "".
    std::optional<std::string> m_old;
};

TEST(PlayerPrefsDirectoryTest, DefaultDirectoryFollowsTheEnvironmentInOrder)
{
    struct Case
    {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first variable is used as it stands, the second gets "/skyward" and HOME gets
    // "/.local/share/skyward". An empty variable counts as unset, and the slash ending "/xdg/"
    // must not be doubled.
    const Case cases[] = {
        {"/games/sky", "/xdg", "/home/p", "/games/sky"},
        {"", "/xdg", "/home/p", "/xdg/skyward"},
        {nullptr, "/xdg/", "/home/p", "/xdg/skyward"},
        {nullptr, "", "/home/p", "/home/p/.local/share/skyward"},
        {"", nullptr, "/home/p", "/home/p/.local/share/skyward"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.dataDir ? c.dataDir : "(unset)") + " " + (c.xdg ? c.xdg : "(unset)"));
        EnvOverride dataDir("SKYWARD_DATA_DIR", c.dataDir);
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultDirectory(), c.expected);
    }
}
} // namespace
} // namespace sky::test
