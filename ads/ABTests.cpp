/*
 * Resolves two stored experiment variants into static ids and listens for remote values until a
 * reply has arrived. Each controller defaults its preference to 0, reads it at start-up, and
 * subscribes to RemoteSettings::OnUpdated only while its received mark is missing. The handler
 * sets the mark, stores a valid variant, refreshes the id and unsubscribes. m_Listening mirrors
 * the subscription, so OnDestroy removes only what was added.
 */
#include "ads/ABTests.h"

#include "ads/AdOnNoTouch.h"
#include "analytics/GameAnalytics.h"
#include "analytics/RemoteSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// "0" and "1" are variants; anything else is not.
int VariantOf(const std::string& value) { return value == "0" ? 0 : value == "1" ? 1 : -1; }
} // namespace

void ABTestController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, FreeFlowValue);
    SKY_FIELD(v, FreeFlowBValue);
    SKY_FIELD(v, TestKey_TimerAd);
    SKY_FIELD(v, idleTimeThreshold_A);
    SKY_FIELD(v, idleTimeThreshold_B);
    SKY_FIELD(v, isTestTimerAd);
    SKY_FIELD(v, TimerAdTestID);
}

void ABTestController::Awake()
{
    ClaimInstance();
    DontDestroyOnLoad(gameObject());
    GameAnalytics::Initialize();
}

void ABTestController::Start()
{
    PlayerPrefs::SetInt(StaticVariables::NextAuto, 1);
    PlayerPrefs::SetInt(StaticVariables::FreeFlowPrefs, FreeFlowValue);
    StaticVariables::isFreeFlow = FreeFlowValue;
    PlayerPrefs::SetInt(StaticVariables::FreeFlowBPrefs, FreeFlowBValue);
    StaticVariables::isFreeFlowB = FreeFlowBValue;
    if (!PlayerPrefs::HasKey(TestKey_TimerAd))
        PlayerPrefs::SetInt(TestKey_TimerAd, 0);
    // The test id bypasses the preference without overwriting it. TimerId must be set before the
    // threshold is applied below, because ApplyIdleThreshold reads it.
    TimerId = isTestTimerAd ? TimerAdTestID : PlayerPrefs::GetInt(TestKey_TimerAd);
    if (!PlayerPrefs::HasKey(kReceivedKey))
    {
        RemoteSettings::OnUpdated.Add(this, &ABTestController::OnRemoteConfigsUpdateTimerAd);
        m_Listening = true;
    }
    // If the idle advert started first, its own Start applied TimerId as it was before this
    // method; this call applies the resolved one.
    if (AdOnNoTouch* ad = AdOnNoTouch::Existing())
        ApplyIdleThreshold(*ad);
}

void ABTestController::OnDestroy()
{
    // A subscription left behind would let the event call a destroyed object.
    if (m_Listening)
        RemoteSettings::OnUpdated.Remove(this, &ABTestController::OnRemoteConfigsUpdateTimerAd);
    m_Listening = false;
}

void ABTestController::ApplyIdleThreshold(AdOnNoTouch& ad) const
{
    if (TimerId == 0)
        ad.idleTimeThreshold = idleTimeThreshold_A;
    else if (TimerId == 1)
        ad.idleTimeThreshold = idleTimeThreshold_B;
}

void ABTestController::OnRemoteConfigsUpdateTimerAd()
{
    // The mark is written whatever the value turns out to be: a reply of "2" leaves the stored
    // variant as it was, and later launches no longer subscribe.
    PlayerPrefs::SetInt(kReceivedKey, 1);
    const std::string value = GameAnalytics::GetRemoteConfigsValueAsString(TestKey_TimerAd, "0");
    if (int v = VariantOf(value); v >= 0)
        PlayerPrefs::SetInt(TestKey_TimerAd, v);
    else
        Debug::LogWarning("A/B test " + TestKey_TimerAd + ": \"" + value + "\" is not a variant (0 or 1); ignored");
    // Applied at the next start, that is, from the next launch.
    TimerId = PlayerPrefs::GetInt(TestKey_TimerAd);
    RemoteSettings::OnUpdated.Remove(this, &ABTestController::OnRemoteConfigsUpdateTimerAd);
    m_Listening = false;
}

void NoNetABTest::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, TestKey_NoNetPlay);
    SKY_FIELD(v, isTestingNoNetPlay);
    SKY_FIELD(v, NoNetPlayTestID);
}

void NoNetABTest::Awake()
{
    ClaimInstance();
    DontDestroyOnLoad(gameObject());
    GameAnalytics::Initialize();
    if (!PlayerPrefs::HasKey(TestKey_NoNetPlay))
        PlayerPrefs::SetInt(TestKey_NoNetPlay, 0);
    NoNetPlayID = PlayerPrefs::GetInt(TestKey_NoNetPlay);
    // In test mode the stored variant stays untouched and no subscription is made, so a remote
    // value cannot replace the test id.
    if (isTestingNoNetPlay)
        NoNetPlayID = NoNetPlayTestID;
    else if (!PlayerPrefs::HasKey(ReceivedKey()))
    {
        RemoteSettings::OnUpdated.Add(this, &NoNetABTest::OnRemoteConfigsUpdateNoNetPlayId);
        m_Listening = true;
    }
}

void NoNetABTest::OnDestroy()
{
    if (m_Listening)
        RemoteSettings::OnUpdated.Remove(this, &NoNetABTest::OnRemoteConfigsUpdateNoNetPlayId);
    m_Listening = false;
}

void NoNetABTest::OnRemoteConfigsUpdateNoNetPlayId()
{
    PlayerPrefs::SetInt(ReceivedKey(), 1);
    const std::string value = GameAnalytics::GetRemoteConfigsValueAsString(TestKey_NoNetPlay, "0");
    if (int v = VariantOf(value); v >= 0)
        PlayerPrefs::SetInt(TestKey_NoNetPlay, v);
    else
        Debug::LogWarning("A/B test " + TestKey_NoNetPlay + ": \"" + value + "\" is not a variant (0 or 1); ignored");
    // Takes effect at once for whoever reads NoNetPlayID. After a rejected value this re-reads the
    // earlier stored variant.
    NoNetPlayID = PlayerPrefs::GetInt(TestKey_NoNetPlay);
    RemoteSettings::OnUpdated.Remove(this, &NoNetABTest::OnRemoteConfigsUpdateNoNetPlayId);
    m_Listening = false;
}
} // namespace sky
