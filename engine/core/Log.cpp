#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace sky::Log
{
namespace
{
struct State
{
    std::vector<std::pair<int, Sink>> sinks;
    int nextId = 1;
    bool toStderr = true;
    std::ofstream file;
};
State& LogState()
{
    static State s;
    return s;
}
const char* Prefix(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}
} // namespace

int AddSink(Sink sink)
{
    State& s = LogState();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void RemoveSink(int id)
{
    auto& v = LogState().sinks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id)
        {
            v.erase(it);
            return;
        }
}

void SetStderr(bool enabled) { LogState().toStderr = enabled; }
bool StderrEnabled() { return LogState().toStderr; }

bool SetFile(const std::string& path)
{
    State& s = LogState();
    if (s.file.is_open())
        s.file.close();
    if (path.empty())
        return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Write(LogLevel level, std::string_view message)
{
    State& s = LogState();
    if (s.toStderr)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    if (s.file.is_open())
        s.file << Prefix(level) << message << '\n' << std::flush;
    for (auto& [id, sink] : s.sinks)
        sink(level, message);
}
} // namespace sky::Log
