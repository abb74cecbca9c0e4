#pragma once
// The one road every analytics event takes. The game reports to several outside services (the
// event analytics, the game analytics, the app metrics, the custom events and the attribution);
// none of them is here, so every event of every service goes through Analytics::Send to one
// sink. The game's own sink appends one JSON line per event to analytics.jsonl in the data
// folder; tests install a recorder.
//
// Nothing is sent unless analytics are on: the player accepted the consent step (the saved
// answer, "AnalyticsConsent" = 1) and the settings do not switch analytics off. Events sent
// while analytics are off are dropped, not kept for later.
//
// Lifecycle: process-wide. The sink installed with SetSink must outlive its use (tests remove
// it with SetSink(nullptr)). Main thread only, like the rest of the game.

#include <string>
#include <variant>
#include <vector>

namespace sky
{
// Which outside service an event is meant for; a line's "service" names it.
enum class AnalyticsService
{
    Events,        // "events": named events with optional parameters
    GameAnalytics, // "game": design, ad, error and progression events
    Metrics,       // "metrics": custom events with a JSON body, ad revenue
    CustomEvents,  // "custom": named events with text parameters
    Attribution    // "attribution": ad revenue and the install's attribution
};
const char* AnalyticsServiceName(AnalyticsService service);

struct AnalyticsParam
{
    std::string key;
    std::variant<std::string, double, long long, bool> value;
};

struct AnalyticsEvent
{
    AnalyticsService service = AnalyticsService::Events;
    std::string name;
    std::vector<AnalyticsParam> params;
    // Stamped by Send: scaled seconds since start, and milliseconds since the epoch.
    double gameTime = 0;
    long long wallTimeMs = 0;
};

// Where the events go: one interface for all the services.
class AnalyticsSink
{
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
};

namespace Analytics
{
// The saved key of the player's answer to the consent step: 1 accepted, 0 declined.
inline constexpr const char* kConsentKey = "AnalyticsConsent";

// Stamps the times and hands the event to the sink, when analytics are on.
void Send(AnalyticsEvent event);
void Send(AnalyticsService service, std::string name, std::vector<AnalyticsParam> params = {});
bool Enabled();
// The player's answer, saved at once.
void SetConsent(bool accepted);
bool Consented();
// The settings' switch ("analytics" in the remote settings, read at the first event; on by
// default).
void SetAllowed(bool allowed);
bool Allowed();
// Null restores the game's own sink (the file).
void SetSink(AnalyticsSink* sink);
// Back to a new process's state (tests): the game's sink, the switch read again.
void Reset();
} // namespace Analytics
} // namespace sky
