#pragma once
// The booster row of the flight HUD: seven boosters with their stored counts, the use and
// video buttons, the draining bar of the one that runs, and the switch that ends everything.
//
// Pressing a booster's use button spends one count (saved at once), hides every other
// booster button and the pause and camera buttons and the fuel gauge, drains the booster's
// bar over its duration in real time (game speed and pause do not stretch it), and hands the
// aircraft the booster's effect through its booster hooks; when the time is up the effect ends
// and the row comes back. At count 0 the video button shows instead; a watched reward video
// grants the booster's reward count and starts one at once. At most one booster runs.
//
// Lifecycle: a BehaviourSingleton in the gameplay scene (the flight HUD's booster row). Awake
// writes the counts a new player starts with and sets the row up; the running booster's end
// routine belongs to it. The booster records are scene references and read null when missing.

#include <array>

#include "boosters/Booster.h"
#include "boosters/BoosterPrefs.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"
#include "progress/RewardAdType.h"

namespace sky
{
class AeroplaneController;

class BoostersController : public BehaviourSingleton<BoostersController>
{
public:
    SKY_COMPONENT(BoostersController)

    Ref<sky::BoosterPrefs> BoosterPrefs;
    Ref<Booster> Speed, WingSmoke, Shield, BarrelRoll, KnifeEdgeFlight, PugachevsCobra, LoopTheLoop;
    Ref<GameObject> pauseBtn, cameraBtn, FuelPanel, SpeedMultiplierPanel;
    float ScaleFactor = 1;
    Ref<Booster> currentBooster;
    static inline bool isBoosterActive = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The use buttons.
    void Activate_SpeedBooster() { UseBooster(Speed.Get()); }
    void Activate_WingSmoke() { UseBooster(WingSmoke.Get()); }
    void Activate_Shield() { UseBooster(Shield.Get()); }
    void Activate_BarrelRoll() { UseBooster(BarrelRoll.Get()); }
    void Activate_KnifeEdge() { UseBooster(KnifeEdgeFlight.Get()); }
    void Activate_PugachevsCobra() { UseBooster(PugachevsCobra.Get()); }
    void Activate_LoopTheLoop() { UseBooster(LoopTheLoop.Get()); }
    // The rewards of a watched video (the reward relay calls them).
    void Award_SpeedBooster() { AwardBooster(RewardAdType::SpeedBooster); }
    void Award_WingSmoke() { AwardBooster(RewardAdType::WingSmoke); }
    void Award_Shield() { AwardBooster(RewardAdType::Shield); }
    void Award_BarrelRoll() { AwardBooster(RewardAdType::BarrelRoll); }
    void Award_KnifeEdge() { AwardBooster(RewardAdType::KnifeEdgeFlight); }
    void Award_PugachevsCobra() { AwardBooster(RewardAdType::PugachevsCobra); }
    void Award_LoopTheLoop() { AwardBooster(RewardAdType::LoopTheLoop); }
    // A video button: asks for the reward video of the booster's purpose (RewardAdType as an
    // int); its reward (the Award_ operation of the booster) comes when the video is watched.
    void WatchBoosterVideo(int purpose);
    // Makes the booster row the owner of the seven booster rewards (from the folder's type
    // registration). A reward granted at a later start, or while no booster can run, only
    // credits the count.
    static void InstallRewardOwners();

    // Ends everything: every running effect of the aircraft, game speed back to 1, the row
    // back to idle, sounds muted.
    void ResetAllBoosters();
    void ResetBoostersPanelUI();
    void SetUIToActivatedBooster();
    void SetUIToActivatedBooster(Booster* booster);
    void SetAvailableBoostersTxts();
    void SetBoostersBtns();
    void SetGeneralUIBtn(bool state);
    void SetAllBoosterBtns(bool state);
    void SetAllBoosterAdBtns(bool state);
    void SetAllBoosterActiveObj(bool state);
    void SetAllBoosterSounds(bool state);
    void SetBoosterSound(Booster* booster, bool on);
    void DebitBooster(Booster* booster);
    void CreditandDebitBooster(Booster* booster);

    // The booster of a reward purpose, or null.
    Booster* BoosterFor(RewardAdType purpose) const;
    // The seven boosters in row order (missing ones are null).
    std::array<Booster*, 7> All() const;
    // The name the trace and the scenarios use ("SpeedBooster", "LoopTheLoop", ...).
    static const char* NameOf(RewardAdType purpose);
    // The running booster's name, or null.
    const char* ActiveBoosterName() const;
    // Whether the aircraft can fly this booster (the helicopter has no manoeuvres).
    bool Available(const Booster* booster) const;

    // The player's aircraft's booster hooks reach this through ResetAllBoosters when there is
    // no inventory in the scene (the development airfield), so a static form is offered too.
    static void ResetAll()
    {
        if (BoostersController* b = Existing())
            b->ResetAllBoosters();
    }

private:
    void UseBooster(Booster* booster);
    void AwardBooster(RewardAdType purpose);
    void CreditBooster(Booster* booster);
    void Begin(Booster* booster);
    Routine EndRoutine(Ref<Booster> booster);
    void Activate(AeroplaneController* ac, Booster* booster);
    void Deactivate(AeroplaneController* ac, Booster* booster);
    RewardAdType PurposeOf(const Booster* booster) const;
    // The row is laid out again for each aircraft that announces itself: a helicopter's has
    // no manoeuvres.
    void OnPlaneInstantiated(AeroplaneController* ac);
    AeroplaneController* Flown() const;
    float m_Elapsed = 0;
    Ref<AeroplaneController> m_Announced;
};
} // namespace sky
