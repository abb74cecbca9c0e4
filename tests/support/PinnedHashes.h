#pragma once
// Pinned determinism: a run's hash against the value committed in tests/pinned-hashes.txt, so
// that a change which alters every run the same way is seen (two runs compared with each other
// would still agree). A deliberate change to the flight model or the physics updates the file
// in the same commit:
//
//     scripts/pin-hashes.sh
//
// which reruns the pinning tests with SKYWARD_PIN_HASHES=1: they then write their hashes into
// the file instead of comparing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sky::test
{
inline std::string HexHash(uint64_t h)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// FNV-1a over 32-bit words, the scenario runner's stateHash.
inline uint64_t HashWords(const std::vector<uint32_t>& words, uint64_t h = 1469598103934665603ull)
{
    for (uint32_t w : words)
        h = (h ^ w) * 1099511628211ull;
    return h;
}

inline void ExpectPinnedHash(const std::string& name, const std::string& hash)
{
    const std::string path = SKYWARD_PINNED_HASHES;
    std::vector<std::string> lines;
    std::map<std::string, std::string> pinned;
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
            std::istringstream words(line);
            std::string key, value;
            if (line.empty() || line[0] == '#' || !(words >> key >> value))
                continue;
            pinned[key] = value;
        }
    }
    if (std::getenv("SKYWARD_PIN_HASHES"))
    {
        bool replaced = false;
        for (std::string& line : lines)
            if (line.rfind(name + " ", 0) == 0)
            {
                line = name + " " + hash;
                replaced = true;
            }
        if (!replaced)
            lines.push_back(name + " " + hash);
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : lines)
            out << line << "\n";
        std::printf("pinned %s %s\n", name.c_str(), hash.c_str());
        return;
    }
    auto it = pinned.find(name);
    ASSERT_NE(it, pinned.end()) << name << " has no pinned hash in " << path << " (run scripts/pin-hashes.sh)";
    EXPECT_EQ(it->second, hash) << name << " no longer gives its pinned hash: every run of it changed. If the "
                                << "change is meant (the flight model, the physics, the scenario), run "
                                << "scripts/pin-hashes.sh and commit tests/pinned-hashes.txt with it.";
}
} // namespace sky::test
