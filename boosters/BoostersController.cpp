/*
 * Runs the boosters of the flight HUD one at a time, from a button press or a granted reward until
 * the effect ends. UseBooster and AwardBooster change the saved count, switch the panel over and
 * call Begin, which starts a timed end routine and the aircraft's effect. Update drains the bar
 * meanwhile; after its wait the routine undoes the effect and restores the panel. SetGeneralUIBtn
 * sets and clears isBoosterActive, which bars a second start. ResetAllBoosters cuts a run short.
 * RewardAdType ties a booster to its reward, name and aircraft calls.
 */
#include "boosters/BoostersController.h"

#include <algorithm>

#include "ads/RewardedAdsController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// The boosters' reward purposes, in the row's order.
constexpr RewardAdType kPurposes[] = {
    RewardAdType::SpeedBooster,    RewardAdType::WingSmoke,      RewardAdType::Shield,     RewardAdType::BarrelRoll,
    RewardAdType::KnifeEdgeFlight, RewardAdType::PugachevsCobra, RewardAdType::LoopTheLoop};
} // namespace

void BoostersController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, BoosterPrefs);
    SKY_FIELD(v, Speed);
    SKY_FIELD(v, WingSmoke);
    SKY_FIELD(v, Shield);
    SKY_FIELD(v, BarrelRoll);
    SKY_FIELD(v, KnifeEdgeFlight);
    SKY_FIELD(v, PugachevsCobra);
    SKY_FIELD(v, LoopTheLoop);
    SKY_FIELD(v, pauseBtn);
    SKY_FIELD(v, cameraBtn);
    SKY_FIELD(v, FuelPanel);
    SKY_FIELD(v, SpeedMultiplierPanel);
    SKY_FIELD(v, ScaleFactor);
}

namespace
{
// Null when there is no game controller or it has no aircraft yet, so callers must check.
AeroplaneController* Aircraft()
{
    GameController* gc = GameController::Instance.Get();
    return gc ? gc->aeroplaneController.Get() : nullptr;
}

void ResetDashboardCams()
{
    if (Dashboard* d = Dashboard::Existing())
        d->ResetCams();
}
} // namespace

// The order must match kPurposes, because PurposeOf pairs the two by index. A booster the scene
// lacks stays in its place as null.
std::array<Booster*, 7> BoostersController::All() const
{
    return {Speed.Get(),           WingSmoke.Get(),      Shield.Get(),     BarrelRoll.Get(),
            KnifeEdgeFlight.Get(), PugachevsCobra.Get(), LoopTheLoop.Get()};
}

// Finds the booster's place in the row and takes the purpose at the same index: KnifeEdgeFlight is
// at index 4, and so is its purpose. Testing all[i] first keeps a null argument from matching an
// empty place.
RewardAdType BoostersController::PurposeOf(const Booster* b) const
{
    std::array<Booster*, 7> all = All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] && all[i] == b)
            return kPurposes[i];
    // Stands for "none of the seven": the switches over this result have no case for it and take
    // their default.
    return RewardAdType::CashReward;
}

// The inverse of PurposeOf. Null means either that the purpose is not a booster's or that the
// scene has no such booster.
Booster* BoostersController::BoosterFor(RewardAdType purpose) const
{
    switch (purpose)
    {
    case RewardAdType::SpeedBooster: return Speed.Get();
    case RewardAdType::WingSmoke: return WingSmoke.Get();
    case RewardAdType::Shield: return Shield.Get();
    case RewardAdType::BarrelRoll: return BarrelRoll.Get();
    case RewardAdType::KnifeEdgeFlight: return KnifeEdgeFlight.Get();
    case RewardAdType::PugachevsCobra: return PugachevsCobra.Get();
    case RewardAdType::LoopTheLoop: return LoopTheLoop.Get();
    default: return nullptr;
    }
}

// The texts are fixed here and need not match the enumerators: KnifeEdgeFlight gives "KnifeEdge".
// Purposes outside the seven give null.
const char* BoostersController::NameOf(RewardAdType purpose)
{
    switch (purpose)
    {
    case RewardAdType::SpeedBooster: return "SpeedBooster";
    case RewardAdType::WingSmoke: return "WingSmoke";
    case RewardAdType::Shield: return "Shield";
    case RewardAdType::BarrelRoll: return "BarrelRoll";
    case RewardAdType::KnifeEdgeFlight: return "KnifeEdge";
    case RewardAdType::PugachevsCobra: return "PugachevsCobra";
    case RewardAdType::LoopTheLoop: return "LoopTheLoop";
    default: return nullptr;
    }
}

const char* BoostersController::ActiveBoosterName() const
{
    // Both are tested because SetUIToActivatedBooster with a null booster raises the flag without
    // setting currentBooster.
    if (!isBoosterActive || !currentBooster)
        return nullptr;
    return NameOf(PurposeOf(currentBooster.Get()));
}

// Only Available asks this; effects are started and ended on Aircraft().
AeroplaneController* BoostersController::Flown() const
{
    // The aircraft just announced, before the game controller may have taken it.
    if (AeroplaneController* ac = m_Announced.Get())
        return ac;
    return Aircraft();
}

void BoostersController::OnEnable()
{
    AeroplaneController::PlaneInstantiated.Add(this, &BoostersController::OnPlaneInstantiated);
}

void BoostersController::OnDisable()
{
    // Takes the same object and method as the Add in OnEnable, so that a disabled controller is no
    // longer called.
    AeroplaneController::PlaneInstantiated.Remove(this, &BoostersController::OnPlaneInstantiated);
}

void BoostersController::OnPlaneInstantiated(AeroplaneController* ac)
{
    m_Announced = ac;
    // During a run the buttons are hidden and must stay so; ResetBoostersPanelUI chooses them
    // again when the run ends.
    if (!isBoosterActive)
        SetBoostersBtns();
}

// Tells whether the aircraft can perform the booster. The four manoeuvres each need their own part
// on the aircraft; speed, smoke and shield need nothing.
bool BoostersController::Available(const Booster* b) const
{
    AeroplaneController* ac = Flown();
    // With no aircraft yet, any booster that exists counts as available. OnPlaneInstantiated
    // corrects the buttons once one is announced.
    if (!b || !ac)
        return b != nullptr;
    switch (PurposeOf(b))
    {
    case RewardAdType::BarrelRoll: return ac->m_BarrelRoll.Get() != nullptr;
    case RewardAdType::KnifeEdgeFlight: return ac->m_KnifeEdgeFlight.Get() != nullptr;
    case RewardAdType::PugachevsCobra: return ac->m_PugachevsCobra.Get() != nullptr;
    case RewardAdType::LoopTheLoop: return ac->m_LoopTheLoop.Get() != nullptr;
    default: return true;
    }
}

void BoostersController::Awake()
{
    // The flag is static and outlives a controller. Left set by a run that a scene change cut off,
    // it would block every booster in the new scene.
    isBoosterActive = false;
    // The sky:: is needed because the member BoosterPrefs hides the class of that name here.
    // Before a :: only types and namespaces are considered, so calls such as
    // BoosterPrefs::GetAvailableCount need no prefix.
    if (sky::BoosterPrefs* prefs = BoosterPrefs.Get())
        prefs->InitializeBoosterPrefs();
    else
        // Without the list the controller's own seven still start with their counts.
        for (Booster* b : All())
            if (b && !b->PrefString.empty() && !PlayerPrefs::HasKey(b->PrefString))
                PlayerPrefs::SetInt(b->PrefString, b->initialBoosterCount);
    // Comes after the counts are filled in, since both the texts and the buttons read them.
    SetAvailableBoostersTxts();
    SetBoostersBtns();
    SetAllBoosterSounds(false);
}

void BoostersController::Update()
{
    // The bar drains in real time, as the booster's end routine waits.
    Booster* b = currentBooster.Get();
    if (!isBoosterActive || !b)
        return;
    m_Elapsed += Time::unscaledDeltaTime();
    // With a duration of 10 and 4 seconds gone the fill is 0.6. The clamp holds it at 0 if a frame
    // passes the end before the routine resumes, and a duration of 0 shows an empty bar instead of
    // dividing by zero.
    if (Image* bar = b->Booster_FillLerp.Get())
        bar->SetFillAmount(b->Booster_Duration > 0 ? std::clamp(1 - m_Elapsed / b->Booster_Duration, 0.0f, 1.0f) : 0);
}

void BoostersController::SetAvailableBoostersTxts()
{
    for (Booster* b : All())
        if (b)
            if (Text* t = b->AvailableCounterTxt.Get())
                t->SetText(std::to_string(BoosterPrefs::GetAvailableCount(b)));
}

// Shows at most one button per booster: 3 uses left show the use button, 0 the video button, and a
// booster the aircraft cannot perform shows neither.
void BoostersController::SetBoostersBtns()
{
    for (Booster* b : All())
    {
        if (!b)
            continue;
        bool usable = Available(b);
        bool some = BoosterPrefs::GetAvailableCount(b) > 0;
        if (GameObject* ad = b->Booster_Ad_Btn.Get())
            ad->SetActive(usable && !some);
        if (GameObject* use = b->Booster_Btn.Get())
            use->SetActive(usable && some);
    }
}

// True is the ordinary panel, false the panel during a run. The flag is set even when the scene
// has none of these objects, so callers rely on this method to open and close the gate.
void BoostersController::SetGeneralUIBtn(bool state)
{
    for (GameObject* g : {pauseBtn.Get(), cameraBtn.Get(), FuelPanel.Get()})
        if (g)
            g->SetActive(state);
    isBoosterActive = !state;
    if (GameObject* p = SpeedMultiplierPanel.Get())
    {
        // The panel is shrunk to nothing rather than deactivated, so it stays an active object;
        // ScaleFactor is its normal size.
        float s = state ? ScaleFactor : 0;
        p->transform()->SetLocalScale({s, s, s});
    }
}

void BoostersController::SetAllBoosterBtns(bool state)
{
    for (Booster* b : All())
        if (b)
            if (GameObject* g = b->Booster_Btn.Get())
                g->SetActive(state);
}

void BoostersController::SetAllBoosterAdBtns(bool state)
{
    for (Booster* b : All())
        if (b)
            if (GameObject* g = b->Booster_Ad_Btn.Get())
                g->SetActive(state);
}

void BoostersController::SetAllBoosterActiveObj(bool state)
{
    for (Booster* b : All())
        if (b)
            if (GameObject* g = b->Booster_ActiveObj.Get())
                g->SetActive(state);
}

void BoostersController::SetAllBoosterSounds(bool state)
{
    for (Booster* b : All())
        if (b)
        {
            // Cleared in both cases, because true only lifts the mute and starts no sound.
            // SetBoosterSound is what plays one.
            b->soundOn = false;
            if (AudioSource* s = b->BoosterSFX.Get())
            {
                s->mute = !state;
                if (!state)
                    s->Stop();
            }
        }
}

void BoostersController::SetBoosterSound(Booster* booster, bool on)
{
    if (!booster)
        return;
    booster->soundOn = on;
    if (AudioSource* s = booster->BoosterSFX.Get())
    {
        s->mute = !on;
        // Stopping first makes a sound that is already playing start again from its beginning.
        s->Stop();
        if (on)
            s->Play();
    }
}

// Refreshes the number but not the buttons: UseBooster hides them next, and they are chosen from
// the new count when the run ends.
void BoostersController::DebitBooster(Booster* booster)
{
    BoosterPrefs::DebitBoostersCount(booster);
    SetAvailableBoostersTxts();
}

// Pays out a reward and spends one use of it at once. With 2 stored and a reward of 3 the count
// goes to 5 and ends at 4.
void BoostersController::CreditandDebitBooster(Booster* booster)
{
    BoosterPrefs::CreditBoostersCount(booster);
    BoosterPrefs::DebitBoostersCount(booster);
    SetAvailableBoostersTxts();
}

// Takes the booster from the shared rewardAdType, which must therefore be set before the call, as
// AwardBooster does.
void BoostersController::SetUIToActivatedBooster()
{
    SetUIToActivatedBooster(BoosterFor(StaticVariables::rewardAdType));
}

void BoostersController::SetUIToActivatedBooster(Booster* booster)
{
    SetAllBoosterBtns(false);
    SetAllBoosterAdBtns(false);
    // Raises isBoosterActive, and does so even for a null booster, which gets no bar and no
    // currentBooster.
    SetGeneralUIBtn(false);
    ResetDashboardCams();
    if (!booster)
        return;
    if (GameObject* g = booster->Booster_ActiveObj.Get())
        g->SetActive(true);
    // Update adds to this during the run; without the reset the bar would carry on from the
    // previous booster's time.
    m_Elapsed = 0;
    if (Image* bar = booster->Booster_FillLerp.Get())
        bar->SetFillAmount(1);
    currentBooster = booster;
}

void BoostersController::UseBooster(Booster* booster)
{
    AeroplaneController* ac = Aircraft();
    // All refusals come before the debit, so a press that cannot start a booster costs no use.
    if (!booster || !ac || isBoosterActive || !Available(booster))
        return;
    if (BoosterPrefs::GetAvailableCount(booster) <= 0)
    {
        Debug::LogWarning("boosters: " + booster->PrefString + " has none left");
        return;
    }
    DebitBooster(booster);
    SetUIToActivatedBooster(booster);
    Begin(booster);
    // The first lesson asks for the loop the loop.
    if (booster == LoopTheLoop.Get())
        TutorialInputs::Report("BoosterTutorial");
}

// Handles a reward just earned. If the booster can run now, one use is spent and it starts at
// once; otherwise the reward is only stored.
void BoostersController::AwardBooster(RewardAdType purpose)
{
    Booster* booster = BoosterFor(purpose);
    if (!booster)
        return;
    if (!Aircraft() || isBoosterActive || !Available(booster))
    {
        // Granted while it cannot run: the player keeps the whole reward for later.
        CreditBooster(booster);
        return;
    }
    CreditandDebitBooster(booster);
    StaticVariables::rewardAdType = purpose;
    SetUIToActivatedBooster();
    Begin(booster);
}

void BoostersController::CreditBooster(Booster* booster)
{
    BoosterPrefs::CreditBoostersCount(booster);
    SetAvailableBoostersTxts();
    // A count that rises from 0 has to swap the video button for the use button.
    SetBoostersBtns();
}

void BoostersController::WatchBoosterVideo(int purpose)
{
    auto p = static_cast<RewardAdType>(purpose);
    // The cast accepts any number, so this is the real check. It also stops a video from being
    // shown for a booster the scene does not have.
    if (!BoosterFor(p))
    {
        Debug::LogWarning("boosters: no booster for reward purpose " + std::to_string(purpose));
        return;
    }
    RewardedAdsController::Get()->ShowRewardedAd(p);
}

// Registers one handler for each purpose in kPurposes; a purpose missing from that list would get
// no handler here.
void BoostersController::InstallRewardOwners()
{
    for (RewardAdType purpose : kPurposes)
        RewardedAdsController::SetOwner(purpose,
                                        {nullptr, [purpose](const RewardClaim& claim) {
                                             // The controller is looked up when the claim arrives,
                                             // not captured, because the one present at
                                             // installation may be gone by then. Only the purpose
                                             // is captured, by value.
                                             BoostersController* bc = Existing();
                                             Booster* booster = bc ? bc->BoosterFor(purpose) : nullptr;
                                             if (!booster)
                                             {
                                                 Debug::LogWarning(std::string("boosters: no booster row for the ") +
                                                                   NameOf(purpose) + " reward; it is dropped");
                                                 return;
                                             }
                                             // A resumed claim is stored for later use and does
                                             // not start a booster by itself.
                                             if (claim.resumed)
                                                 bc->CreditBooster(booster);
                                             else
                                                 bc->AwardBooster(purpose);
                                         }});
}

// Callers have already checked that no booster is active, so only one end routine is pending at a
// time.
void BoostersController::Begin(Booster* booster)
{
    StartCoroutine("EndRoutine", EndRoutine(Ref<Booster>(booster)));
    Activate(Aircraft(), booster);
}

// The reference is taken by value so that the coroutine keeps its own copy across the wait; a
// parameter passed by reference could dangle.
Routine BoostersController::EndRoutine(Ref<Booster> booster)
{
    // Waits in real time, so a change of game speed does not stretch or shorten the booster. A
    // null booster waits 0 seconds.
    co_await WaitForSecondsRealtime{booster ? booster->Booster_Duration : 0.0f};
    // The aircraft is looked up again because it may have changed or gone during the wait.
    // Deactivate ignores a null one, and the panel is restored either way.
    Deactivate(Aircraft(), booster.Get());
    ResetBoostersPanelUI();
}

// Each case here has its counterpart in Deactivate; a new booster needs both, or its effect would
// start and not be ended.
void BoostersController::Activate(AeroplaneController* ac, Booster* b)
{
    if (!ac || !b)
        return;
    switch (PurposeOf(b))
    {
    case RewardAdType::SpeedBooster: ac->ActivateSpeedBooster(b); break;
    case RewardAdType::WingSmoke: ac->ActivateWingSmokeBooster(b); break;
    case RewardAdType::Shield: ac->ActivateShield(b); break;
    case RewardAdType::BarrelRoll: ac->ActivateBarrelRoll(b); break;
    case RewardAdType::KnifeEdgeFlight: ac->ActivateKnifeEdge(b); break;
    case RewardAdType::PugachevsCobra: ac->ActivatePugachevsCobra(b); break;
    case RewardAdType::LoopTheLoop: ac->ActivateLoopTheLoopBooster(b); break;
    default: break;
    }
}

void BoostersController::Deactivate(AeroplaneController* ac, Booster* b)
{
    if (!ac || !b)
        return;
    switch (PurposeOf(b))
    {
    case RewardAdType::SpeedBooster: ac->DeActivateSpeedBooster(b); break;
    case RewardAdType::WingSmoke: ac->DeActivateWingSmokeBooster(b); break;
    case RewardAdType::Shield: ac->DeActivateShield(b); break;
    case RewardAdType::BarrelRoll: ac->DeActivateBarrelRoll(b); break;
    case RewardAdType::KnifeEdgeFlight: ac->DeActivateKnifeEdge(b); break;
    case RewardAdType::PugachevsCobra: ac->DeActivatePugachevsCobra(b); break;
    case RewardAdType::LoopTheLoop: ac->DeActivateLoopTheLoopBooster(b); break;
    default: break;
    }
}

// Reopens the gate through SetGeneralUIBtn and forgets the finished booster, then shows the counts
// and buttons as the run left them.
void BoostersController::ResetBoostersPanelUI()
{
    SetAllBoosterActiveObj(false);
    SetGeneralUIBtn(true);
    ResetDashboardCams();
    currentBooster.Reset();
    SetAvailableBoostersTxts();
    SetBoostersBtns();
}

void BoostersController::ResetAllBoosters()
{
    // Comes first: an end routine left waiting would fire later and could end a booster started
    // after the reset.
    StopAllCoroutines();
    // Only what is running is undone: ending a booster that never ran would still widen and
    // restore the view, show the trails and hand back the controls.
    if (AeroplaneController* ac = Aircraft())
    {
        using E = AeroplaneController::BoosterEffect;
        // Each effect is asked of the aircraft itself, so the cleanup does not depend on
        // currentBooster being set.
        if (ac->BoosterEffectOn(E::Speed))
            ac->DeActivateSpeedBooster(Speed.Get());
        if (ac->BoosterEffectOn(E::WingSmoke))
            ac->DeActivateWingSmokeBooster(WingSmoke.Get());
        if (ac->BoosterEffectOn(E::Shield))
            ac->DeActivateShield(Shield.Get());
        if (ac->BoosterEffectOn(E::BarrelRoll))
            ac->DeActivateBarrelRoll(BarrelRoll.Get());
        if (ac->BoosterEffectOn(E::KnifeEdge))
            ac->DeActivateKnifeEdge(KnifeEdgeFlight.Get());
        if (ac->BoosterEffectOn(E::PugachevsCobra))
            ac->DeActivatePugachevsCobra(PugachevsCobra.Get());
        if (ac->BoosterEffectOn(E::LoopTheLoop))
            ac->DeActivateLoopTheLoopBooster(LoopTheLoop.Get());
    }
    // Outside the aircraft check, so the game speed returns to normal even when no aircraft is
    // left.
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
    ResetBoostersPanelUI();
    SetAllBoosterSounds(false);
}
} // namespace sky
