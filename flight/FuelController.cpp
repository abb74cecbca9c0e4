/*
 * Drains the tank in FixedUpdate, raises the low-fuel warning and runs the out-of-fuel flow as a
 * chain of timed steps. An empty tank starts ShowOutOfFuelPanelRoutine; a granted reward then
 * leads through AwardFreeFuel, Trigger_FuelFilling and StartFilling back to FixedUpdate, which
 * raises the level and finally calls ResumeGame. A refill in flight enters the chain at
 * Trigger_FuelFilling. The steps share the flags isEmpty, isFilling, once and m_PanelShown, so the
 * order in which these change matters.
 */
#include "flight/FuelController.h"

#include <cmath>

#include "ads/AdPlacements.h"
#include "ads/RewardedAdsController.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/GameAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "flight/MissionHooks.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"

namespace sky
{
void FuelController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, totalFuelCapacity);
    SKY_FIELD(v, fuelComsumptionRate);
    SKY_FIELD(v, fuelwarningValue);
    SKY_FIELD(v, fuelFilltime);
    SKY_FIELD(v, FuelImg);
    SKY_FIELD(v, FuelValueTxt);
    SKY_FIELD(v, FuelFillingImg);
    SKY_FIELD(v, FuelFillingRoundImg);
    SKY_FIELD(v, FuelfillingValueTxt);
    SKY_FIELD(v, FuelFillcolor_Normal);
    SKY_FIELD(v, FuelFillcolor_Below50);
    SKY_FIELD(v, FuelFillcolor_Below25);
    SKY_FIELD(v, FuelFillingAskPanels);
    SKY_FIELD(v, FuelFillingPanels);
    SKY_FIELD(v, LowFuelWarningPanel);
    SKY_FIELD(v, WatchVidRewardedBtn);
    SKY_FIELD(v, OnFuelFillingComplete);
    SKY_FIELD(v, GamePlayCanvas);
    SKY_FIELD(v, FuelFillPanels);
}

void FuelController::Start()
{
    if (GameController* gc = GameController::Instance.Get())
        AeroplaneController = gc->aeroplaneController;
    once = false;
    once_warning = false;
    FilledByWatchVid = false;
    StaticVariables::StopFuelConsumption = false;
    currentFuelValue = totalFuelCapacity;
    UpdateGauge();
}

std::string FuelController::GaugeText(float fuel)
{
    // Rounded up: the gauge reads 1% until the tank is really empty.
    return std::to_string(static_cast<int>(std::ceil(fuel))) + "%";
}

// Both limits are exclusive: 60.5 gives the normal colour, exactly 60 the middle one and exactly
// 25 the last one.
Color FuelController::BandColor(float fuel) const
{
    if (fuel > 60)
        return FuelFillcolor_Normal;
    if (fuel > 25)
        return FuelFillcolor_Below50;
    return FuelFillcolor_Below25;
}

float FuelController::Percent() const
{
    // Relative to the capacity, so 30 in a tank of 60 reads 50; a capacity of 0 gives 0 instead of
    // a division by zero.
    return totalFuelCapacity > 0 ? currentFuelValue / totalFuelCapacity * 100.0f : 0.0f;
}

void FuelController::UpdateGauge()
{
    if (Image* img = FuelImg.Get())
    {
        // The fuel value is taken as a percentage whatever the capacity: 37.2 fills 0.372 of the
        // image.
        img->SetFillAmount(currentFuelValue / 100.0f);
        img->SetColor(BandColor(currentFuelValue));
    }
    if (Text* txt = FuelValueTxt.Get())
        txt->SetText(GaugeText(currentFuelValue));
}

void FuelController::UpdateFillingGauges()
{
    for (Image* img : {FuelFillingImg.Get(), FuelFillingRoundImg.Get()})
        if (img)
        {
            img->SetFillAmount(currentFuelValue / 100.0f);
            img->SetColor(BandColor(currentFuelValue));
        }
    if (Text* txt = FuelfillingValueTxt.Get())
        txt->SetText(GaugeText(currentFuelValue));
}

void FuelController::SetFuelValueTo(float fuelValue)
{
    // Changes the level and the flight gauge only. The warning and empty checks react to the new
    // value in the next FixedUpdate that gets past its early return.
    currentFuelValue = fuelValue;
    UpdateGauge();
}

bool FuelController::Burning() const
{
    // The sky:: prefix is needed because the member AeroplaneController hides the class of the
    // same name.
    const sky::AeroplaneController* ac = AeroplaneController.Get();
    if (!ac || isEmpty || isFilling || ac->m_Immobilized)
        return false;
    BoosterHooks* boosters = BoosterHooks::Existing();
    if (boosters && boosters->IsBoosterActive())
        return false;
    // The demand is the slider's target minus the throttle: above 0 while the throttle opens
    // or is held below the target. A throttle held wide open reaches the target exactly (it
    // cannot pass 1), where the demand is 0; it is still burning.
    return ac->ThrottleInput > 0 || (ac->ThrottleInput == 0 && ac->Throttle >= 1);
}

void FuelController::FixedUpdate()
{
    sky::AeroplaneController* ac = AeroplaneController.Get();
    engineStarted = ac && ac->m_HasTakenFlight;
    // This return comes before the refill code as well, so a running refill also stands still
    // while consumption is stopped.
    if (!engineStarted || StaticVariables::StopFuelConsumption)
        return;
    const float dt = Time::deltaTime();
    if (Burning())
    {
        // Never below empty: the gauge, the trace and a refill all start from 0.
        currentFuelValue = std::max(0.0f, currentFuelValue - fuelComsumptionRate * dt);
        UpdateGauge();
    }
    if (currentFuelValue <= fuelwarningValue && !once_warning)
    {
        // Cleared only in Start, so a refill does not arm the warning again.
        once_warning = true;
        if (GameObject* p = LowFuelWarningPanel.Get())
            p->SetActive(true);
    }
    if (currentFuelValue <= 0 && !once)
    {
        isEmpty = true;
        // Stays set until the refill completes. The level is still 0 while the offer is open, and
        // without this flag each step would start the sequence again.
        once = true;
        if (Image* img = FuelImg.Get())
            img->SetFillAmount(0);
        if (Text* txt = FuelValueTxt.Get())
            txt->SetText("0 %");
        RunOutOfFuelSequence();
    }
    if (isFilling)
    {
        // t runs from 0 to 1 over fuelFilltime: with 4 s and a 0.02 s step it grows by 0.005. The
        // lower bound keeps a fill time of 0 from dividing by zero.
        t += dt / std::max(fuelFilltime, 1e-3f);
        // Going from 20 to 100, t = 0.5 gives 60. The clamp holds the level at finalFuel when the
        // last step carries t past 1.
        currentFuelValue = initialFuel + (finalFuel - initialFuel) * std::clamp(t, 0.0f, 1.0f);
        UpdateGauge();
        UpdateFillingGauges();
        if (t >= 1 && !once_fuelfill)
        {
            isFilling = false;
            once_fuelfill = true;
            // Clearing isEmpty lets Burning return true again, and clearing once arms the
            // out-of-fuel sequence for the next empty tank.
            isEmpty = false;
            once = false;
            UpdateGauge();
            UpdateFillingGauges();
            Invoke("ResumeGame", 1.5f, [this] { ResumeGame(); });
        }
    }
}

void FuelController::RunOutOfFuelSequence()
{
    StartCoroutine("ShowOutOfFuelPanelRoutine", ShowOutOfFuelPanelRoutine());
    AnalyticsCall::Send("Fuel_Empty_Panel_Shown");
    GameAnalytics::Design("Fuel_Empty_Panel_Shown");
}

void FuelController::SetFuelScreen(bool on)
{
    if (GameObject* canvas = GamePlayCanvas.Get())
        canvas->SetActive(!on);
    for (const Ref<GameObject>& p : FuelFillPanels)
        if (p)
            p->SetActive(on);
}

Routine FuelController::ShowOutOfFuelPanelRoutine()
{
    // Set before the wait; ResumeGameRoutine reads it to tell a held flight from a refill in the
    // air.
    m_PanelShown = true;
    ScreenFade::TriggerFadeInOutIfAny();
    co_await WaitForSeconds{0.25f};
    GameController* gc = GameController::Instance.Get();
    if (sky::AeroplaneController* ac = AeroplaneController.Get())
        ac->Immobilize();
    if (AeroplaneAudio* audio = gc ? gc->aeroplaneAudio.Get() : nullptr)
        audio->SetPlaneAudio_Mute();
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForBooster();
    UpdateFillingGauges();
    // An earlier refill leaves the filling panels on, the offer panels off and the video button
    // hidden, so all three are put back before the screen is shown.
    for (const Ref<GameObject>& p : FuelFillingPanels)
        if (p)
            p->SetActive(false);
    for (const Ref<GameObject>& p : FuelFillingAskPanels)
        if (p)
            p->SetActive(true);
    if (Button* b = WatchVidRewardedBtn.Get())
        b->gameObject()->SetActive(true);
    SetFuelScreen(true);
}

void FuelController::WatchVidPressed()
{
    // FilledByWatchVid covers the gap between the granted reward and StartFilling, when isFilling
    // is not yet set, so a second press cannot request another video.
    if (!isEmpty || FilledByWatchVid || isFilling)
        return;
    // The refill comes with the video's reward (Award_FreeFuelFilling, through the owner below).
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::FillFuel);
}

void FuelController::NoThanksPressed()
{
    // The ad manager's gated interstitial, as the direct client would ask for it; recorded by
    // its place even in a run without an ad manager.
    Ads::ShowInterstitial("FuelDeclined");
    // Declining leaves the aircraft held: the mission is over, failed.
    if (MissionRules* missions = MissionRules::Existing())
        if (Behaviour* working = missions->WorkingMission())
            missions->FailMission(working);
}

void FuelController::InstallRewardOwner()
{
    RewardedAdsController::SetOwner(RewardAdType::FillFuel,
                                    {nullptr, [](const RewardClaim& claim) {
                                         // Looked up when the claim arrives, since the controller
                                         // is replaced with each scene load and a captured pointer
                                         // would go stale.
                                         FuelController* fuel = Existing();
                                         if (claim.resumed || !fuel || !fuel->isEmpty || fuel->isFilling)
                                         {
                                             Debug::Log("fuel: a refill reward with no empty tank to fill is dropped");
                                             return;
                                         }
                                         fuel->Award_FreeFuelFilling();
                                     }});
}

void FuelController::Award_FreeFuelFilling() { StartCoroutine("AwardFreeFuel", AwardFreeFuel()); }

Routine FuelController::AwardFreeFuel()
{
    FilledByWatchVid = true;
    for (const Ref<GameObject>& p : FuelFillingAskPanels)
        if (p)
            p->SetActive(false);
    for (const Ref<GameObject>& p : FuelFillingPanels)
        if (p)
            p->SetActive(true);
    if (Button* b = WatchVidRewardedBtn.Get())
        b->gameObject()->SetActive(false);
    // With a fill time of 4 s the waits add up to about 0.25 + 1 + 4 + 1.5 = 6.75 s from the
    // reward to ResumeGame.
    co_await WaitForSeconds{0.25f};
    Trigger_FuelFilling();
}

void FuelController::Trigger_FuelFilling()
{
    // The refill climbs from the level at this moment, not from the level when filling begins a
    // second later.
    initialFuel = currentFuelValue;
    finalFuel = totalFuelCapacity;
    for (Image* img : {FuelFillingImg.Get(), FuelFillingRoundImg.Get()})
        if (img)
            img->SetFillAmount(0);
    Invoke("StartFilling", 1.0f, [this] { StartFilling(); });
}

void FuelController::StartFilling()
{
    // FixedUpdate does the filling from here on. Resetting t and once_fuelfill gives it a fresh
    // run, and clearing FilledByWatchVid allows another video if the tank runs dry again.
    t = 0;
    once_fuelfill = false;
    isFilling = true;
    FilledByWatchVid = false;
}

void FuelController::ResumeGame() { StartCoroutine("ResumeGameRoutine", ResumeGameRoutine()); }

Routine FuelController::ResumeGameRoutine()
{
    // A refuel station fills the tank in flight: nothing was held, so nothing is handed back.
    if (m_PanelShown)
    {
        ScreenFade::TriggerFadeInOutIfAny();
        co_await WaitForSeconds{0.25f};
        SetFuelScreen(false);
        GameController* gc = GameController::Instance.Get();
        if (sky::AeroplaneController* ac = AeroplaneController.Get())
            ac->Mobilize();
        if (AeroplaneAudio* audio = gc ? gc->aeroplaneAudio.Get() : nullptr)
            audio->SetPlaneAudio_UnMute();
        if (ControlsController* cc = ControlsController::Existing())
            cc->TurnOnControlsAfterBooster();
    }
    if (GameObject* p = LowFuelWarningPanel.Get())
        p->SetActive(false);
    // Cleared before the event, so its listeners already see the panel as closed; the event fires
    // for refills in flight too.
    m_PanelShown = false;
    OnFuelFillingComplete.Invoke();
}
} // namespace sky
