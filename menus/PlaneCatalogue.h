#pragma once
// The aircraft catalogue and its rules: which aircraft exist (the templates, in catalogue
// order), which ones the player owns, what a locked one costs or how many reward videos
// unlock it, one-flight trials, the aircraft a mission offers, the one being shown and the
// stored choice. The aircraft screen (showroom model, buttons, panels) is built on top of
// it and only lays out what this class answers; nothing here draws.
//
//   browse:   UpdatePlanesListForMission(), NextPlane(), PreviousPlane(), SetCurrentPlane(name);
//             OnPlaneChanged tells the stats panel; CurrentPlane() and OfferFor(name) say
//             what to show (owned, price, videos left, trial).
//   win:      BuyPlane(name) (coins, through PersistenGameData::AttemptPurchase),
//             UnlockPlane_Awarded() and TryPlane_Awarded() (the reward-video callbacks).
//   fly:      SelectPlane(name) stores the choice and hands the template to the mission start.
//
// Lifecycle: a BehaviourSingleton of the gameplay scene. The catalogue is built whenever
// the saved game announces the owned aircraft (subscribed while active), and on Start if
// that happened before this behaviour was active. Each template is read without waking it
// (Content::Inspect); a template that does not load, lacks its catalogue entry or has a
// negative price is left out with a message, so it is never shown, bought or flown. Owned
// names the catalogue does not know stay in the saved game untouched (a purchase is never
// lost); a stored choice the catalogue does not know falls back to the default aircraft.
// The Plane records are owned here and rebuilt with the catalogue: do not keep pointers.

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "progress/BehaviourSingleton.h"
#include "progress/PlaneData.h"
#include "progress/RewardAdType.h"

namespace sky
{
class PlaneCatalogue : public BehaviourSingleton<PlaneCatalogue>
{
public:
    SKY_COMPONENT(PlaneCatalogue)

    // The helicopter, which a mission offers only by naming it.
    static inline const std::string kHelicopter = "S92 Helicopter Ambulance";

    struct Plane
    {
        std::string key; // the template's name, which is its PlaneName
        PrefabRef m_GamePlane;
        PlaneRecord data;        // the template's PlaneData, m_Price resolved
        std::string displayName; // AeroplaneController::m_PlaneName
        bool isHelicopter = false;
        bool isWaterPlane = false;
        // How far out the garage camera stands for it (CameraConfig::HangerCamDistance).
        float hangarDistance = -10;
    };

    // What the aircraft screen can offer for one aircraft.
    struct Offer
    {
        bool locked = true;
        int price = 0;
        // The stored reward type: "TryAble", "UnlockAble" (or whatever an old save holds).
        std::string rewardType;
        int vidsLeft = 0;          // UnlockAble: videos still to watch
        bool trialAwarded = false; // TryAble: a trial flight is open
    };

    // Content.
    std::vector<PrefabRef> m_PlaneTemplates;
    std::string m_DefaultPlane = "ZI80";

    // State.
    std::vector<Plane> m_Planes;
    std::vector<std::string> m_MissionPlanes;
    int m_CurrentPlaneIndex = 0;
    int m_CorrespondingCurrentPlaneIndex = -1;
    bool currentLocked = false;
    bool vehicleUnlocked = false;

    static inline std::string currentPlaneName;
    static inline Event<const Plane&> OnPlaneChanged;
    // A reward video has paid for an aircraft: a trial flight (TryPlane) or one more video
    // towards its unlock (UnlockPlane; vehicleUnlocked says whether that one unlocked it). The
    // garage shows its congratulation panel or counts its button down, whoever granted it.
    static inline Event<const Plane&, RewardAdType> OnPlaneAwarded;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Builds m_Planes from the templates and initialises every entry's saved keys.
    void SetUpPlanes(const std::vector<std::string>& owned);
    // Builds m_Planes from the templates (prices resolved), writing nothing to the saved game.
    void ReadTemplates();
    // Builds the catalogue now if it has not been built.
    void EnsureBuilt();

    const Plane* Find(const std::string& name) const;
    const Plane* CurrentPlane() const;
    // The saved owned list (PersistenGameData's); empty without a saved-game keeper.
    const std::vector<std::string>& OwnedPlanes() const;
    bool IsOwned(const std::string& name) const;
    // Owned, or opened for one trial flight.
    bool CanFly(const std::string& name) const;
    Offer OfferFor(const std::string& name) const;
    // "Watch 3 Videos \nto UNLOCK": the video button's label for `vidsLeft` videos.
    static std::string VideoButtonText(int vidsLeft);

    // The aircraft a mission offers: its required names in order (unknown names left out), or
    // with none every aircraft but the helicopter.
    std::vector<std::string> PlanesForMission(const std::vector<std::string>& required) const;
    void UpdatePlanesListForMission(const std::vector<std::string>& required);
    // The current mission's list (MissionsManager).
    void UpdatePlanesListForMission();
    void NextPlane();
    void PreviousPlane();
    void GetFirstPlane();
    // Shows the named aircraft: raises OnPlaneChanged. False when the catalogue has no such aircraft.
    bool SetCurrentPlane(const std::string& name);
    // The stored choice is in the mission's list: shown, and true.
    bool isSelectedPlaneOK();

    // Buys with coins at the current price. False when the balance is short (nothing changes).
    bool BuyPlane(const std::string& name);
    // Reward videos: one more video towards an UnlockAble aircraft (unlocked on the last,
    // coins unchanged), or a trial flight of a TryAble one. The no-argument forms act on the
    // aircraft shown.
    void UnlockPlane_Awarded(const std::string& name);
    void UnlockPlane_Awarded();
    void TryPlane_Awarded(const std::string& name);
    void TryPlane_Awarded();
    // Debug: a free unlock (the price credited, then bought).
    void Unlock(const std::string& name);

    // Stores the choice ("currentSelectedPlane") and hands its template to the mission start.
    // False (nothing stored) when the aircraft is not in the catalogue or cannot be flown.
    bool SelectPlane(const std::string& name);
    // The stored choice if the catalogue has it, else the default aircraft (with a message).
    std::string StoredChoice() const;
    // What a mission start without the aircraft screen flies: the stored choice when the
    // mission offers it, else the first aircraft it offers.
    std::string PlaneForMission(const std::vector<std::string>& required) const;
    // For a mission started without the aircraft screen (--mission): hands the template of
    // PlaneForMission to the mission start, storing nothing. Returns the aircraft's name.
    std::string PrepareMissionAircraft(const std::vector<std::string>& required);

private:
    void InitialisePlaneData(Plane& plane);
    void ShowCurrent(const std::string& name);
    bool m_Built = false;
};
} // namespace sky
