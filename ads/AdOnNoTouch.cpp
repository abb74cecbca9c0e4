#include "ads/AdOnNoTouch.h"

#include "ads/ABTests.h"
#include "ads/AdGuards.h"
#include "ads/AdPlacements.h"
#include "ads/AdsManager.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/GameAnalytics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "progress/StaticVariables.h"

namespace sky
{
void AdOnNoTouch::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, showingAdPanel);
    SKY_FIELD(v, countdownText);
    SKY_FIELD(v, idleTimeThreshold);
    SKY_FIELD(v, counterTime);
}

bool AdOnNoTouch::Touched()
{
    // On a desktop the keyboard is the player's hand as much as the mouse is.
    return Input::touchCount() > 0 || Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) ||
           !Input::FramePointerEvents().empty() || Input::anyKey();
}

void AdOnNoTouch::Awake() { ClaimInstance(); }

void AdOnNoTouch::Start()
{
    if (ABTestController* ab = ABTestController::Existing())
        ab->ApplyIdleThreshold(*this);
    ResetTouch();
}

void AdOnNoTouch::OnEnable() { ResetTouch(); }

void AdOnNoTouch::OnDisable()
{
    StopAllCoroutines();
    OnCountdownStopped();
}

void AdOnNoTouch::ResetTouch()
{
    hasTouched = true;
    lastTouchTime = Time::time();
}

void AdOnNoTouch::ResetTouchTimer()
{
    ResetTouch();
    StopAllCoroutines();
    OnCountdownStopped();
}

void AdOnNoTouch::OnCountdownStopped()
{
    SetActiveIf(showingAdPanel, false);
    counterTime = 5;
    if (Text* t = countdownText.Get())
        t->SetText(std::to_string(counterTime));
    stopUpdate = false;
    m_Counting = false;
}

void AdOnNoTouch::Update()
{
    // A flight that runs is the player's, touched or not.
    if (Touched() || RunningFlight::Now())
    {
        if (m_Counting)
            ResetTouchTimer();
        else
            ResetTouch();
    }
    if (stopUpdate)
        return;
    timeSinceLastTouch = Time::time() - lastTouchTime;
    if (timeSinceLastTouch > idleTimeThreshold && hasTouched)
    {
        hasTouched = false;
        stopUpdate = true;
        StartCoroutine("Countdown", Countdown());
    }
}

Routine AdOnNoTouch::Countdown()
{
    if (StaticVariables::CutSceneActive || RunningFlight::Now())
    {
        ResetTouchTimer();
        co_return;
    }
    m_Counting = true;
    // The countdown promises an advert: while the pacing gate would let none through (a new
    // player, one shown moments ago) it runs unseen, and its request is refused as usual.
    AdsManager* ads = AdsManager::Instance();
    SetActiveIf(showingAdPanel, !ads || ads->PacingAllows());
    if (Text* t = countdownText.Get())
        t->SetText(std::to_string(counterTime));
    while (counterTime >= 0)
    {
        co_await WaitForSeconds{1};
        --counterTime;
        if (counterTime >= 0)
            if (Text* t = countdownText.Get())
                t->SetText(std::to_string(counterTime));
    }
    OnCountdownStopped();
    if (!AdsManager::IsInterstitialAdPresent)
    {
        AnalyticsCall::Send("AdOnNoTouch_Interstitial_Show");
        GameAnalytics::Design("AdOnNoTouch_Interstitial_Show");
        Ads::ShowInterstitial("AdOnNoTouch");
    }
    // The idle time counts again from now, but the next countdown waits for a touch: an idle
    // player sees one, not one every few seconds.
    lastTouchTime = Time::time();
}

void NoTouchAdCaller::Start() { lastTouchTime = Time::time(); }

void NoTouchAdCaller::Update()
{
    if (AdOnNoTouch::Touched())
    {
        isTouching = true;
        lastTouchTime = Time::time();
    }
    else
        isTouching = false;
    timeSinceLastTouch = Time::time() - lastTouchTime;
    if (timeSinceLastTouch >= AdShowThreshold)
    {
        lastTouchTime = Time::time();
        if (!isTouching)
            Ads::ShowInterstitial("NoTouchAdCaller");
    }
}
} // namespace sky
