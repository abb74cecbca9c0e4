#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace sky::QualitySettings
{
namespace
{
std::vector<QualityLevel> BuiltIn()
{
    QualityLevel low{"Low", 0, 0.35f, 2, 0.5f, 0, false, 1};
    QualityLevel medium{"Medium", 2, 0.7f, 1, 0.75f, 4, true, 4};
    QualityLevel high{"High", 4, 1.0f, 1, 1.0f, 8, true, 8};
    return {low, medium, high};
}

struct State
{
    std::vector<QualityLevel> levels = BuiltIn();
    int current = 2;
    uint32_t version = 1;
};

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
        l.antiAliasing = l.antiAliasing >= 4 ? 4 : (l.antiAliasing >= 2 ? 2 : 0);
        l.particleScale = std::max(0.0f, l.particleScale);
        l.terrainStep = std::max(1, l.terrainStep);
        l.waterDetail = std::clamp(l.waterDetail, 0.1f, 4.0f);
        l.maxPointLights = std::clamp(l.maxPointLights, 0, 8);
        l.anisotropy = std::clamp(l.anisotropy, 1, 16);
    }
    S().current = std::clamp(S().current, 0, LevelCount() - 1);
    ++S().version;
}

uint32_t Version() { return S().version; }
} // namespace sky::QualitySettings
