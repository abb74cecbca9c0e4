#pragma once
// The missions' side of the analytics (analytics/AnalyticsHooks.h): every status change of the
// running mission is forwarded to the analytics, and the mission being flown is what the
// progression events name. Called by RegisterMissionsTypes.

namespace sky
{
void InstallMissionAnalytics();
} // namespace sky
