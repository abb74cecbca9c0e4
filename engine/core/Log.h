#pragma once
// The engine's log: plain text lines, one per message, each with its level.
// Lines go to every sink; by default that is stderr. Tests add a sink to read what was logged.
// Verbose lines are a developer's chatter (a trigger entered, a haptic pulse played): they are
// dropped, sinks included, unless SetVerbose(true) (the game's --verbose) asks for them.
// A sink is removed with the id AddSink returned; sinks must not add or remove sinks while called.

#include <functional>
#include <string>
#include <string_view>

namespace sky
{
enum class LogLevel
{
    Verbose,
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
// Whether verbose lines are written (off by default).
void SetVerbose(bool enabled);
bool VerboseEnabled();
// Also append every line to this file (empty path: stop). Returns false if the file cannot be opened.
bool SetFile(const std::string& path);
void Write(LogLevel level, std::string_view message);
// The text with its control bytes (escape sequences, carriage returns) written as \xNN, so that
// text from a file or a flag cannot steer the terminal it is printed on. Newlines and tabs stay.
// Lines written to stderr and the log file go through it; sinks get the message as it is.
std::string Printable(std::string_view text);
} // namespace Log

namespace Debug
{
inline void LogVerbose(std::string_view message) { sky::Log::Write(LogLevel::Verbose, message); }
inline void Log(std::string_view message) { sky::Log::Write(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { sky::Log::Write(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { sky::Log::Write(LogLevel::Error, message); }
} // namespace Debug
} // namespace sky
