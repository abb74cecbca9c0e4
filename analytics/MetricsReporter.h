#pragma once
// The app-metrics service as the game reports to it: custom events with a small JSON body
// built from a path of texts, and the ad revenue of every advert shown. The service is not
// here: each report is one "metrics" event on the analytics sink (Analytics.h), a custom
// event as {"body": "<the JSON text>"} under its type's name, a revenue report as "adRevenue"
// with its revenue, currency, ad type, network and ad unit.
//
// Lifecycle: static functions; nothing is kept.

#include <string>
#include <vector>

namespace sky
{
// The advert formats, as the revenue reports and the ad sources name them.
enum class AdFormat
{
    Banner = 0,
    MREC = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    NativeAd = 5
};
const char* AdFormatName(AdFormat format);

class MetricsReporter
{
public:
    enum class AnalyticsType
    {
        Extras = 0,
        GameData = 1
    };
    // The fixed label of the direct (fallback) ad source in revenue reports.
    static constexpr const char* kDirectNetwork = "HouseDirect";

    // Every element but the last opens an object keyed by it; the last is a quoted value:
    // {"A":{"B":"C"}}. One element gives the bare quoted text. Texts are written as they are.
    static std::string Body(const std::vector<std::string>& path);
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& path);
    // "banner", "medium rectangle", "interstitial", "rewarded", "other" (app-open), "native".
    static const char* AdTypeOf(AdFormat format);
    static void ReportMediationRevenue(AdFormat format, double revenue, const std::string& networkName,
                                       const std::string& adUnitId, const std::string& placement = "");
    // valueMicros: the paid value in millionths of a dollar.
    static void ReportDirectRevenue(AdFormat format, long long valueMicros, const std::string& adUnitId,
                                    const std::string& placement = "");
};
} // namespace sky
