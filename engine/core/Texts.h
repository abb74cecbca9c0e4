#pragma once
// The one lookup of player-facing texts: a key ("MainMenu.Play") to the text shown
// ("PLAY"). Labels in content name a key instead of their text, and game code asks for its
// messages by key, so that a language setting can later swap the whole table.
//
// Lifecycle: the content library fills the table when it installs the content folder
// (content/ui/texts.json); tests may Set their own. The table lives for the process. A
// reference returned by Get stays valid until the table is replaced.

#include <map>
#include <string>
#include <string_view>

namespace sky::Texts
{
// Replaces the whole table.
void SetTable(std::map<std::string, std::string, std::less<>> table);
// Adds or replaces one entry (tests, tools).
void Set(std::string key, std::string text);
bool Has(std::string_view key);
// The text of `key`. A key with no text is shown as itself, and logged once, so a missing
// entry is seen on screen and in the log rather than as an empty label.
const std::string& Get(std::string_view key);
// Get with "{0}", "{1}", ... replaced by the arguments in order.
std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
size_t Count();
} // namespace sky::Texts
