/*
 * Turns each event into one JSON line and appends it to a file in the prefs' data folder. Write
 * drives it all: it opens or reopens the file when the folder has changed, rotates it when the new
 * line would pass the limit, then writes and flushes. m_Size follows the file's length, so the
 * limit is checked without asking the disk each time.
 */
#include "analytics/JsonLinesSink.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sky
{
namespace
{
namespace fs = std::filesystem;

// Splits the milliseconds into whole seconds and a rest, in UTC: 1500 becomes
// 1970-01-01T00:00:01.500Z.
std::string IsoTime(long long ms)
{
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return buf;
}
} // namespace

std::string JsonLinesSink::Line(const AnalyticsEvent& event)
{
    // The ordered type keeps the keys in the order they are added here; the plain json type would
    // sort them.
    nlohmann::ordered_json j;
    j["service"] = AnalyticsServiceName(event.service);
    j["name"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : event.params)
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // JSON has no NaN or infinity; such a value becomes null, so its key still shows
                // on the line.
                if constexpr (std::is_same_v<T, double>)
                    params[p.key] = std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
                else
                    params[p.key] = v;
            },
            p.value);
    j["params"] = std::move(params);
    // Rounded to milliseconds: 12.34567 is written as 12.346.
    j["gameTime"] = std::round(event.gameTime * 1000.0) / 1000.0;
    j["wallTime"] = IsoTime(event.wallTimeMs);
    // Texts come from content and settings files: whatever bytes they hold, the line stays JSON.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool JsonLinesSink::Open(const std::string& folder)
{
    Close();
    const fs::path path = fs::path(folder) / kFileName;
    m_File = std::fopen(path.c_str(), "ab");
    if (!m_File)
    {
        // m_File stays null after a failure, so the next Write tries to open again; the flag keeps
        // those retries from logging each time.
        if (!m_Reported)
            Debug::LogWarning("analytics: cannot write " + path.string() + " (" + std::strerror(errno) +
                              "); events are dropped");
        m_Reported = true;
        return false;
    }
    m_Folder = folder;
    std::error_code ec;
    // Lines from earlier sessions count towards the limit, since the file is opened for appending.
    auto size = fs::file_size(path, ec);
    m_Size = ec ? 0 : static_cast<long>(size);
    return true;
}

void JsonLinesSink::Close()
{
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
    m_Folder.clear();
    m_Size = 0;
}

void JsonLinesSink::Write(const AnalyticsEvent& event)
{
    const std::string& folder = PlayerPrefs::Directory();
    if (folder.empty())
    {
        Close();
        return;
    }
    if ((!m_File || folder != m_Folder) && !Open(folder))
        return;
    std::string line = Line(event);
    line += '\n';
    // With a limit of 100 and 80 bytes in the file, a line of 20 still fits and one of 21 rotates.
    // An empty file is not rotated, so a line longer than the limit is written anyway.
    if (m_Size > 0 && m_Size + static_cast<long>(line.size()) > maxBytes)
    {
        // Closed before the rename so that Open starts afresh: on the new file, or on the old one
        // with its size when the rename failed.
        Close();
        std::error_code ec;
        fs::rename(fs::path(folder) / kFileName, fs::path(folder) / kOldFileName, ec);
        if (ec)
            Debug::LogWarning("analytics: cannot rotate " + (fs::path(folder) / kFileName).string() + " (" +
                              ec.message() + ")");
        if (!Open(folder))
            return;
    }
    if (std::fwrite(line.data(), 1, line.size(), m_File) != line.size() || std::fflush(m_File) != 0)
    {
        if (!m_Reported)
            Debug::LogWarning("analytics: writing " + (fs::path(folder) / kFileName).string() + " failed (" +
                              std::strerror(errno) + ")");
        m_Reported = true;
        return;
    }
    m_Size += static_cast<long>(line.size());
}
} // namespace sky
