#pragma once
// The one folder every loader reads the game's content from: scenes, templates, settings,
// sprites, fonts and textures.
//
// By default it is found next to the executable: an installed game reads
// <prefix>/share/skyward/content (the executable being <prefix>/bin/skyward); a game run from
// its build folder, where there is no such folder, falls back to the source tree's content/
// (the developer's case). --content-dir, and tests, set it explicitly. Set it before anything
// is loaded: loaders cache what they read by path.

#include <string>
#include <string_view>

namespace sky::ContentRoot
{
const std::string& Get();
void Set(const std::string& directory);
// Get() + "/" + relative.
std::string Path(std::string_view relative);
// Where Get() looks when nothing was set, in order: the installed folder relative to
// `executable`, then `sourceFallback`. The first that exists; the fallback when neither does.
std::string Find(const std::string& executable, const std::string& sourceFallback);
} // namespace sky::ContentRoot
