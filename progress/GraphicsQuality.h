#pragma once
// The player's graphics quality: one of the renderer's quality levels (Low, Medium, High),
// saved in the preferences store.
//
// Lifecycle: Apply() once the renderer has started and the saved game is open (the app does
// this before the first scene): a level the player chose is restored; otherwise the level
// the renderer recommends for its GPU (Low on a software rasteriser) is used and saved as
// the automatic choice, and picked again when the game later runs on another GPU. Set()
// (the settings panel) changes the level at once and saves it as the player's choice;
// SetAutomatic() goes back to the renderer's recommendation.

#include <string>
#include <vector>

namespace sky::GraphicsQuality
{
// The saved keys: the level (int), whether the player chose it (int 0/1), and the
// renderer the automatic level was picked for (string).
inline constexpr const char* kLevelKey = "GraphicsQuality";
inline constexpr const char* kChosenKey = "GraphicsQualityChosen";
inline constexpr const char* kRendererKey = "GraphicsQualityRenderer";

void Apply();
// The current level (0 the cheapest) and the names of every level, for the settings panel.
int Level();
std::vector<std::string> LevelNames();
bool IsAutomatic();
// Clamped to the defined levels; saved as the player's choice.
void Set(int level);
void SetAutomatic();
} // namespace sky::GraphicsQuality
