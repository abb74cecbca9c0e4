/*
 * Shapes two kinds of metrics event: a custom event, whose path of names becomes a nested JSON
 * text, and ad revenue. The two revenue reports differ in their unit and in where the network name
 * comes from; both pass through Revenue, which builds the parameters. All of it leaves through
 * Analytics::Send, which applies the consent.
 */
#include "analytics/MetricsReporter.h"

#include <algorithm>
#include <cctype>

#include "analytics/Analytics.h"

namespace sky
{
const char* AdFormatName(AdFormat format)
{
    switch (format)
    {
    case AdFormat::Banner: return "Banner";
    case AdFormat::MREC: return "MREC";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "AppOpen";
    default: return "NativeAd";
    }
}

// Nests each part in the one before, with the last as the value: Mode_Career, Level_7, Complete
// gives {"Mode_Career":{"Level_7":"Complete"}}. A single part gives just a quoted string, and an
// empty path an empty text. Parts are inserted unescaped, so they must not contain quotes or
// backslashes.
std::string MetricsReporter::Body(const std::vector<std::string>& path)
{
    std::string out;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // path.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        out += "{\"" + path[i] + "\":";
    if (!path.empty())
        out += "\"" + path.back() + "\"";
    for (size_t i = 0; i + 1 < path.size(); ++i)
        out += "}";
    return out;
}

void MetricsReporter::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& path)
{
    if (path.empty())
        return;
    Analytics::Send(AnalyticsService::Metrics, type == AnalyticsType::Extras ? "Extras" : "GameData",
                    {{"body", Body(path)}});
}

const char* MetricsReporter::AdTypeOf(AdFormat format)
{
    switch (format)
    {
    case AdFormat::Banner: return "banner";
    case AdFormat::MREC: return "medium rectangle";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::NativeAd: return "native";
    // AppOpen has no case of its own and is reported as "other", although AdFormatName does name
    // it.
    default: return "other";
    }
}

namespace
{
// Takes the revenue in whole dollars, as the fixed currency says; callers convert first.
void Revenue(AdFormat format, double revenue, const std::string& network, const std::string& adUnit,
             const std::string& placement)
{
    std::vector<AnalyticsParam> params = {{"revenue", revenue},
                                          {"currency", std::string("USD")},
                                          {"adType", std::string(MetricsReporter::AdTypeOf(format))},
                                          {"network", network},
                                          {"adUnit", adUnit}};
    // The placement is added for full-screen formats only, and left out when empty rather than
    // sent blank.
    if (!placement.empty() && (format == AdFormat::Interstitial || format == AdFormat::Rewarded))
    {
        std::string lower = placement;
        // The unsigned char matters: tolower is undefined for the negative values a plain char can
        // take on bytes above 127.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        params.push_back({"placement", lower});
    }
    Analytics::Send(AnalyticsService::Metrics, "adRevenue", std::move(params));
}
} // namespace

void MetricsReporter::ReportMediationRevenue(AdFormat format, double revenue, const std::string& networkName,
                                             const std::string& adUnitId, const std::string& placement)
{
    Revenue(format, revenue, networkName, adUnitId, placement);
}

void MetricsReporter::ReportDirectRevenue(AdFormat format, long long valueMicros, const std::string& adUnitId,
                                          const std::string& placement)
{
    // The value arrives in millionths: 2500000 becomes 2.5. Dividing as double keeps small
    // amounts, so 1250 gives 0.00125 and not 0.
    Revenue(format, static_cast<double>(valueMicros) / 1e6, kDirectNetwork, adUnitId, placement);
}
} // namespace sky
