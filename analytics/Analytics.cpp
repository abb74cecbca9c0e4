/*
 * Gates, stamps and routes events: both forms of Send end in the one that drops the event unless
 * the saved consent and the settings' switch both hold, and otherwise writes it to the installed
 * sink or, with none installed, to the file sink. The functions share one static state. Consent is
 * read from the prefs for each event, while the switch is kept after its first read or a
 * SetAllowed.
 */
#include "analytics/Analytics.h"

#include <chrono>

#include "analytics/JsonLinesSink.h"
#include "analytics/RemoteSettings.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sky
{
const char* AnalyticsServiceName(AnalyticsService service)
{
    switch (service)
    {
    case AnalyticsService::Events: return "events";
    case AnalyticsService::GameAnalytics: return "game";
    case AnalyticsService::Metrics: return "metrics";
    case AnalyticsService::CustomEvents: return "custom";
    default: return "attribution";
    }
}

namespace Analytics
{
namespace
{
struct State
{
    JsonLinesSink file;
    AnalyticsSink* sink = nullptr;
    bool allowed = true;
    // The settings' switch is read once, at the first event, so that a game whose settings
    // switch analytics off writes nothing even before the settings are fetched.
    bool allowedKnown = false;
};
// Built on the first call, so static initialisation order cannot expose it half made.
State& S()
{
    static State s;
    return s;
}
} // namespace

bool Consented() { return PlayerPrefs::GetInt(kConsentKey, 0) == 1; }
bool Allowed()
{
    State& s = S();
    if (!s.allowedKnown)
    {
        s.allowed = RemoteSettings::PeekBool("analytics");
        s.allowedKnown = true;
    }
    return s.allowed;
}
void SetAllowed(bool allowed)
{
    // Marking the switch as known keeps a later Allowed() from peeking at the settings and
    // overwriting this value.
    S().allowed = allowed;
    S().allowedKnown = true;
}
// Consent comes first: while it is missing, events leave the switch unread.
bool Enabled() { return Consented() && Allowed(); }

void SetConsent(bool accepted) { PlayerPrefs::SetInt(kConsentKey, accepted ? 1 : 0); }

void SetSink(AnalyticsSink* sink) { S().sink = sink; }

void Reset()
{
    S().file.Close();
    S().sink = nullptr;
    S().allowed = true;
    S().allowedKnown = false;
}

void Send(AnalyticsEvent event)
{
    if (!Enabled())
        return;
    event.gameTime = Time::time();
    event.wallTimeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    AnalyticsSink* sink = S().sink ? S().sink : &S().file;
    sink->Write(event);
}

void Send(AnalyticsService service, std::string name, std::vector<AnalyticsParam> params)
{
    AnalyticsEvent e;
    e.service = service;
    e.name = std::move(name);
    e.params = std::move(params);
    Send(std::move(e));
}
} // namespace Analytics
} // namespace sky
