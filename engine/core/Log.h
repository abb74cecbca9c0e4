#pragma once
// The engine's log: plain text lines, one per message, each with its level.
// Lines go to every sink; by default that is stderr. Tests add a sink to read what was logged.
// A sink is removed with the id AddSink returned; sinks must not add or remove sinks while called.

#include <functional>
#include <string>
#include <string_view>

namespace sky
{
enum class LogLevel
{
    Info,
    Warning,
    Error
};

namespace Log
{
using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);
// Turns the default stderr sink on or off (tests and scripted runs keep their output clean).
void SetStderr(bool enabled);
bool StderrEnabled();
// Also append every line to this file (empty path: stop). Returns false if the file cannot be opened.
bool SetFile(const std::string& path);
void Write(LogLevel level, std::string_view message);
} // namespace Log

namespace Debug
{
inline void Log(std::string_view message) { sky::Log::Write(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { sky::Log::Write(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { sky::Log::Write(LogLevel::Error, message); }
} // namespace Debug
} // namespace sky
