/*
 * Chooses the render quality level at start and keeps it in step with the saved keys. Apply
 * restores a level the player chose, and falls back to UseRecommended otherwise; Set and
 * SetAutomatic switch between those two states through the chosen flag.
 */
#include "progress/GraphicsQuality.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace sky::GraphicsQuality
{
namespace
{
std::string RendererName()
{
    RenderSystem* r = RenderSystem::Current();
    return r ? r->RendererName() : std::string();
}

// Clears the chosen flag as well as setting the level, so after a bad saved level the next start
// goes straight to the recommendation.
void UseRecommended()
{
    int level = QualitySettings::RecommendedLevel();
    QualitySettings::SetQualityLevel(level);
    PlayerPrefs::SetInt(kLevelKey, level);
    PlayerPrefs::SetInt(kChosenKey, 0);
    PlayerPrefs::SetString(kRendererKey, RendererName());
}
} // namespace

void Apply()
{
    bool chosen = PlayerPrefs::GetInt(kChosenKey, 0) != 0;
    if (chosen && PlayerPrefs::HasKey(kLevelKey))
    {
        int saved = PlayerPrefs::GetInt(kLevelKey, QualitySettings::RecommendedLevel());
        // The saved number may not fit the levels defined now: with three levels only 0 to 2 pass.
        if (saved >= 0 && saved < QualitySettings::LevelCount())
        {
            QualitySettings::SetQualityLevel(saved);
            return;
        }
        Debug::LogWarning("the saved graphics quality " + std::to_string(saved) +
                          " is not a quality level; using the renderer's choice");
    }
    UseRecommended();
    Debug::Log("graphics quality: " + QualitySettings::Current().name + " for " +
               (RendererName().empty() ? std::string("no renderer") : RendererName()));
}

int Level() { return QualitySettings::GetQualityLevel(); }
std::vector<std::string> LevelNames() { return QualitySettings::names(); }
bool IsAutomatic() { return PlayerPrefs::GetInt(kChosenKey, 0) == 0; }

void Set(int level)
{
    QualitySettings::SetQualityLevel(level);
    // Saves the level read back, not the argument, so a clamped request is stored as the level
    // really in use.
    PlayerPrefs::SetInt(kLevelKey, QualitySettings::GetQualityLevel());
    PlayerPrefs::SetInt(kChosenKey, 1);
}

void SetAutomatic() { UseRecommended(); }
} // namespace sky::GraphicsQuality
