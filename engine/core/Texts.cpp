#include "engine/core/Texts.h"

#include <set>

#include "engine/core/Log.h"

namespace sky::Texts
{
namespace
{
struct Table
{
    std::map<std::string, std::string, std::less<>> texts;
    // Keys looked up without a text, each kept once so Get can hand out a stable reference.
    std::set<std::string, std::less<>> missing;
};

Table& TheTable()
{
    static Table t;
    return t;
}
} // namespace

void SetTable(std::map<std::string, std::string, std::less<>> table)
{
    TheTable().texts = std::move(table);
    TheTable().missing.clear();
}

void Set(std::string key, std::string text) { TheTable().texts[std::move(key)] = std::move(text); }

bool Has(std::string_view key) { return TheTable().texts.find(key) != TheTable().texts.end(); }

const std::string& Get(std::string_view key)
{
    Table& t = TheTable();
    if (auto it = t.texts.find(key); it != t.texts.end())
        return it->second;
    auto [it, added] = t.missing.emplace(key);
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
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + a.size()))
            out.replace(at, mark.size(), a);
    }
    return out;
}

size_t Count() { return TheTable().texts.size(); }
} // namespace sky::Texts
