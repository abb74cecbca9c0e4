#pragma once
// The registry of component types that content files may name. Each subsystem registers its
// types once at start-up (its Register...Types function); loading then creates them by name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sky::ComponentTypes
{
using Factory = std::function<std::unique_ptr<Component>()>;
void Register(const std::string& name, Factory factory);
bool Has(const std::string& name);
std::unique_ptr<Component> Create(const std::string& name);
std::vector<std::string> Names();

// Registers the core's own component types (Terrain).
void RegisterCoreTypes();

template <class T> void Register()
{
    Register(T::kTypeName, [] { return std::unique_ptr<Component>(new T()); });
}
} // namespace sky::ComponentTypes
