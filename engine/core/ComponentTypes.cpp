/*
 * Keeps a table from type name to factory, filled by Register and read by Create, which returns
 * null for an unknown name.
 */
#include "engine/core/ComponentTypes.h"

#include <map>

#include "engine/core/Terrain.h"

namespace sky::ComponentTypes
{
namespace
{
// A function-local static is built on first use, so registering works however early it happens.
std::map<std::string, Factory>& Map()
{
    static std::map<std::string, Factory> m;
    return m;
}
} // namespace

// Registering a name again replaces its earlier factory.
void Register(const std::string& name, Factory factory) { Map()[name] = std::move(factory); }
bool Has(const std::string& name) { return Map().count(name) != 0; }

std::unique_ptr<Component> Create(const std::string& name)
{
    auto it = Map().find(name);
    if (it == Map().end())
        return nullptr;
    return it->second();
}

std::vector<std::string> Names()
{
    std::vector<std::string> out;
    for (auto& [name, f] : Map())
        out.push_back(name);
    return out;
}
} // namespace sky::ComponentTypes

namespace sky::ComponentTypes
{
void RegisterCoreTypes() { Register<Terrain>(); }
} // namespace sky::ComponentTypes
