#pragma once
// The game's analytics sink: one JSON line per event, appended to analytics.jsonl in the data
// folder (beside the saved game):
//
//   {"service":"events","name":"Rewarded_Requested_UnlockLevel","params":{},"gameTime":12.5,
//    "wallTime":"2026-12-24T14:34:57.123Z"}
//
// When the file would pass kMaxBytes it is renamed analytics.1.jsonl (replacing the one before)
// and a new file begins, so the folder never holds much more than twice that. A line is written
// and flushed at once (a killed game loses no event that was sent); nothing is synced to the
// disk, so a write never holds up the frame. A file that cannot be written is reported once in
// the log and the events are dropped.
//
// Lifecycle: the file opens on the first event and follows the data folder of the open store
// (none while the store is in memory: then nothing is written). Close() closes it (tests).

#include <cstdio>
#include <string>

#include "analytics/Analytics.h"

namespace sky
{
class JsonLinesSink : public AnalyticsSink
{
public:
    static constexpr long kMaxBytes = 4L * 1024 * 1024;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.1.jsonl";

    ~JsonLinesSink() override { Close(); }
    void Write(const AnalyticsEvent& event) override;
    void Close();
    // The line an event is written as (without the newline).
    static std::string Line(const AnalyticsEvent& event);
    // Bytes at which the file is rotated (tests make it small).
    long maxBytes = kMaxBytes;

private:
    bool Open(const std::string& folder);
    std::FILE* m_File = nullptr;
    std::string m_Folder;
    long m_Size = 0;
    bool m_Reported = false;
};
} // namespace sky
