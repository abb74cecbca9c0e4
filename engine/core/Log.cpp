/*
 * Sends each message to stderr, an optional file and the registered sinks, all held in one
 * process-wide state. Write drops unwanted verbose lines first, then escapes the text once for
 * stderr and the file, while sinks get the raw message and its level.
 */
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
    bool verbose = false;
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
void SetVerbose(bool enabled) { LogState().verbose = enabled; }
bool VerboseEnabled() { return LogState().verbose; }
bool StderrEnabled() { return LogState().toStderr; }

bool SetFile(const std::string& path)
{
    State& s = LogState();
    // The old file is closed before the new one is tried, so a failed open leaves no log file
    // active.
    if (s.file.is_open())
        s.file.close();
    if (path.empty())
        return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: as negative signed chars, UTF-8 bytes from 0x80 up would pass c <
    // 0x20 and be escaped. Here they go through unchanged, while byte 0x1b becomes the four
    // characters \x1b.
    for (unsigned char c : text)
    {
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

void Write(LogLevel level, std::string_view message)
{
    State& s = LogState();
    if (level == LogLevel::Verbose && !s.verbose)
        return;
    if (s.toStderr || s.file.is_open())
    {
        const std::string shown = Printable(message);
        if (s.toStderr)
            std::fprintf(stderr, "%s%s\n", Prefix(level), shown.c_str());
        // Flushing each line keeps it out of the stream's buffer, where a crash would lose it.
        if (s.file.is_open())
            s.file << Prefix(level) << shown << '\n' << std::flush;
    }
    for (auto& [id, sink] : s.sinks)
        sink(level, message);
}
} // namespace sky::Log
