#pragma once
// Reads what the engine logs while a test runs: one capture per scope, lines kept with their
// level. LogCapture(true) also mutes the default stderr sink while it lives, so expected errors
// do not clutter the test output.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace sky::test
{
class LogCapture
{
public:
    explicit LogCapture(bool muteStderr = false) : m_Muted(muteStderr)
    {
        m_Sink = Log::AddSink([this](LogLevel level, std::string_view line) { m_Lines.emplace_back(level, line); });
        if (m_Muted)
            Log::SetStderr(false);
    }
    ~LogCapture()
    {
        Log::RemoveSink(m_Sink);
        if (m_Muted)
            Log::SetStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_Lines; }
    int Count(LogLevel level) const
    {
        int n = 0;
        for (const auto& l : m_Lines)
            n += l.first == level;
        return n;
    }
    int Errors() const { return Count(LogLevel::Error); }
    // Whether some line of at least this level contains the text.
    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Info) const
    {
        for (const auto& l : m_Lines)
            if (l.first >= atLeast && l.second.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The lines of this level that contain every one of the given texts.
    std::vector<std::string> Find(LogLevel level, const std::vector<std::string>& texts) const
    {
        std::vector<std::string> found;
        for (const auto& [l, line] : m_Lines)
        {
            bool all = l == level;
            for (const std::string& text : texts)
                all = all && line.find(text) != std::string::npos;
            if (all)
                found.push_back(line);
        }
        return found;
    }
    // Every line with its level as a number, one per row, for a failure message.
    std::string All() const
    {
        std::string out;
        for (const auto& [level, line] : m_Lines)
            out += std::to_string(static_cast<int>(level)) + ": " + line + "\n";
        return out;
    }
    // Every line, one per row, for a failure message.
    std::string Text() const
    {
        std::string s;
        for (const auto& l : m_Lines)
            s += l.second + "\n";
        return s;
    }
    void Clear() { m_Lines.clear(); }

private:
    std::vector<std::pair<LogLevel, std::string>> m_Lines;
    int m_Sink = 0;
    bool m_Muted;
};
} // namespace sky::test
