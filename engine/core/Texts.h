#pragma once
// The one lookup of player-facing texts: a key ("MainMenu.Play") to the text shown
// ("PLAY"), in the player's language. Labels in content name a key instead of their text,
// and game code asks for its messages by key. There is one table per language ("en",
// "zh"); SetLanguage switches between them, and every label that names a key shows the new
// language's text the next time it is drawn or read (Generation() counts the switches).
//
// Lifecycle: the content library fills the tables when it installs the content folder
// (content/ui/texts.json); the game picks the language from the saved settings, or from the
// system locale on a first run; tests may Set their own texts. The tables live for the
// process. A reference returned by Get stays valid until its table is replaced.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sky::Texts
{
using Table = std::map<std::string, std::string, std::less<>>;

// Replaces the table of the language in use.
void SetTable(Table table);
// Replaces one language's table (adding the language).
void SetLanguageTable(const std::string& language, Table table);
// Adds or replaces one entry of the language in use (tests, tools).
void Set(std::string key, std::string text);
bool Has(std::string_view key);
// The text of `key` in the language in use, else in English. A key with no text is shown as
// itself, and logged once, so a missing entry is seen on screen and in the log rather than
// as an empty label.
const std::string& Get(std::string_view key);
// Get with "{0}", "{1}", ... replaced by the arguments in order.
std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
size_t Count();

// "en" or "zh"; "en" until a language is chosen.
const std::string& Language();
// Switches to a language that has a table; false (and nothing changes) for one that has none.
bool SetLanguage(std::string_view language);
// The languages with a table, in name order.
std::vector<std::string> Languages();
// Goes up by one at each change of language or table.
uint64_t Generation();
// The language of the system locale (LC_ALL, LC_MESSAGES, LANG, the first that is set):
// "zh" for a Chinese locale, else "en".
std::string LanguageFromLocale();
} // namespace sky::Texts
