#pragma once
// Delayed calls by name, driven by the frame loop after the Update handlers. Times are scaled
// seconds. Internal to the engine; game code uses Behaviour::Invoke.

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace sky::Invokes
{
void Add(ObjectId owner, const std::string& name, float delay, float rate, std::function<void()> fn);
void Cancel(ObjectId owner, const std::string* name);
bool IsInvoking(ObjectId owner, const std::string* name);
// Runs every call whose time has come.
void Run();
void Clear();
} // namespace sky::Invokes
