/*
 * Looks up texts by key in per-language tables held in one process-wide store. Get tries the
 * current language, then English, then falls back to the key itself. Changes to a table or the
 * language raise a generation counter, which lets holders of a text notice that it may be stale.
 */
#include "engine/core/Texts.h"

#include <cstdlib>
#include <set>

#include "engine/core/Log.h"

namespace sky::Texts
{
namespace
{
struct Store
{
    std::map<std::string, Table, std::less<>> tables;
    std::string language = "en";
    // Keys looked up without a text, each kept once so Get can hand out a stable reference.
    std::set<std::string, std::less<>> missing;
    uint64_t generation = 0;
};

Store& TheStore()
{
    static Store s;
    return s;
}

Table& Current()
{
    Store& s = TheStore();
    // Indexing adds an empty table if the language has none, which is why Languages() skips empty
    // ones.
    return s.tables[s.language];
}
} // namespace

void SetTable(Table table)
{
    Current() = std::move(table);
    // This ends references Get returned for unknown keys, and lets those keys be logged again.
    TheStore().missing.clear();
    ++TheStore().generation;
}

void SetLanguageTable(const std::string& language, Table table)
{
    TheStore().tables[language] = std::move(table);
    TheStore().missing.clear();
    ++TheStore().generation;
}

void Set(std::string key, std::string text)
{
    Current()[std::move(key)] = std::move(text);
    ++TheStore().generation;
}

bool Has(std::string_view key)
{
    const Table& t = Current();
    return t.find(key) != t.end();
}

const std::string& Get(std::string_view key)
{
    Store& s = TheStore();
    const Table& t = Current();
    if (auto it = t.find(key); it != t.end())
        return it->second;
    if (s.language != "en")
        if (auto en = s.tables.find("en"); en != s.tables.end())
            if (auto it = en->second.find(key); it != en->second.end())
                return it->second;
    // Set nodes do not move, so the returned reference survives later insertions.
    auto [it, added] = s.missing.emplace(key);
    if (added)
        Debug::LogWarning("texts: no text for the key \"" + std::string(key) + "\" (content/ui/texts.json)");
    return *it;
}

std::string Format(std::string_view key, std::initializer_list<std::string_view> args)
{
    std::string out = Get(key);
    size_t i = 0;
    for (std::string_view a : args)
    {
        std::string mark = "{" + std::to_string(i++) + "}";
        // The search resumes after the inserted text, so an argument containing its own mark
        // cannot loop forever. "{0}/{1}" with "3" and "10" gives "3/10"; marks without an argument
        // stay.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + a.size()))
            out.replace(at, mark.size(), a);
    }
    return out;
}

size_t Count() { return Current().size(); }

const std::string& Language() { return TheStore().language; }

bool SetLanguage(std::string_view language)
{
    Store& s = TheStore();
    if (s.tables.find(language) == s.tables.end())
        return false;
    // Choosing the current language again leaves the generation alone.
    if (s.language != language)
    {
        s.language = std::string(language);
        s.missing.clear();
        ++s.generation;
    }
    return true;
}

std::vector<std::string> Languages()
{
    std::vector<std::string> out;
    for (const auto& [name, table] : TheStore().tables)
        if (!table.empty())
            out.push_back(name);
    return out;
}

uint64_t Generation() { return TheStore().generation; }

std::string LanguageFromLocale()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* v = std::getenv(var);
        if (!v || !*v)
            continue;
        std::string_view s(v);
        // Only the prefix counts: "zh_CN.UTF-8" gives "zh", "de_DE" gives "en". The first
        // non-empty variable decides.
        return s.rfind("zh", 0) == 0 ? "zh" : "en";
    }
    return "en";
}
} // namespace sky::Texts
