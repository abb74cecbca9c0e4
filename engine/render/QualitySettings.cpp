/*
 * Holds the table of quality levels, the current index and a recommended index in one shared
 * state, created on first use. Readers take values through Current or Level, and can compare
 * Version with a remembered number to learn that the level or the table was set anew. The table is
 * never empty, which the index clamps rely on. Recommend only computes an index from the
 * renderer's name; it neither stores nor applies it.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace sky::QualitySettings
{
namespace
{
std::vector<QualityLevel> BuiltIn()
{
    // Low keeps the light halos: at night they are the runway lights.
    QualityLevel low{"Low", 0, 0.35f, 2, 0.5f, 0, true, 1, false, 4};
    QualityLevel medium{"Medium", 2, 0.7f, 1, 0.75f, 4, true, 4, false, 6};
    QualityLevel high{"High", 4, 1.0f, 1, 1.0f, 8, true, 8, true, 8};
    return {low, medium, high};
}

struct State
{
    std::vector<QualityLevel> levels = BuiltIn();
    int current = 2;
    int recommended = -1; // -1: none yet, the highest
    uint32_t version = 1;
};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

State& S()
{
    static State s;
    return s;
}
} // namespace

int GetQualityLevel() { return S().current; }

void SetQualityLevel(int level)
{
    level = std::clamp(level, 0, LevelCount() - 1);
    if (level == S().current)
        return;
    S().current = level;
    ++S().version;
}

int LevelCount() { return static_cast<int>(S().levels.size()); }

std::vector<std::string> names()
{
    std::vector<std::string> out;
    for (const QualityLevel& l : S().levels)
        out.push_back(l.name);
    return out;
}

// The reference points into the table, so it must not be kept across SetLevels, which replaces the
// table.
const QualityLevel& Current() { return S().levels[static_cast<size_t>(S().current)]; }

const QualityLevel& Level(int index)
{
    index = std::clamp(index, 0, LevelCount() - 1);
    return S().levels[static_cast<size_t>(index)];
}

void SetLevels(std::vector<QualityLevel> levels)
{
    S().levels = levels.empty() ? BuiltIn() : std::move(levels);
    for (QualityLevel& l : S().levels)
    {
        // Rounds down to 0, 2 or 4: 3 becomes 2, 8 becomes 4.
        l.antiAliasing = l.antiAliasing >= 4 ? 4 : (l.antiAliasing >= 2 ? 2 : 0);
        l.particleScale = std::max(0.0f, l.particleScale);
        l.terrainStep = std::max(1, l.terrainStep);
        l.waterDetail = std::clamp(l.waterDetail, 0.1f, 4.0f);
        l.maxPointLights = std::clamp(l.maxPointLights, 0, 8);
        l.anisotropy = std::clamp(l.anisotropy, 1, 16);
        l.waterWaves = std::clamp(l.waterWaves, 1, 8);
    }
    // A shorter table may have left the index past its end.
    S().current = std::clamp(S().current, 0, LevelCount() - 1);
    ++S().version;
}

uint32_t Version() { return S().version; }

int Recommend(const std::string& glRenderer, int levelCount)
{
    int top = std::max(0, levelCount - 1);
    // clang-format off
    static const char* const kWeak[] = {
        "llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "Basic Render",
        "Mali-2", "Mali-3", "Mali-4", "Mali-T6", "Mali-T7", "Adreno (TM) 2", "Adreno (TM) 3",
        "Adreno (TM) 4", "PowerVR SGX", "PowerVR Rogue GE", "VideoCore"};
    static const char* const kModest[] = {
        "Mali-T8", "Mali-G31", "Mali-G51", "Mali-G52", "Mali-G57", "Adreno (TM) 5", "Adreno (TM) 61",
        "PowerVR Rogue", "PowerVR B-Series", "Intel(R) HD Graphics", "Intel(R) UHD Graphics 6",
        "Intel(R) Iris(R) Graphics 5", "GeForce 9", "GeForce GT 2", "Radeon HD"};
    // clang-format on
    for (const char* w : kWeak)
        if (Contains(glRenderer, w))
            return 0;
    // Tested after the weak names, which can be more specific: a name with "PowerVR Rogue GE" also
    // contains "PowerVR Rogue" and must give 0, not 1. A name in neither list gets the top level.
    for (const char* m : kModest)
        if (Contains(glRenderer, m))
            return std::min(1, top);
    return top;
}

int RecommendedLevel()
{
    int r = S().recommended;
    return r < 0 ? LevelCount() - 1 : std::clamp(r, 0, LevelCount() - 1);
}

// Negative values become 0, since -1 means none set; the upper bound is applied on reading,
// against the table's size at that time.
void SetRecommendedLevel(int level) { S().recommended = std::max(0, level); }
} // namespace sky::QualitySettings
