#pragma once
// The garage: the aircraft the chosen mission offers, one at a time, as a display model on the
// showroom's anchor under the garage camera, with its stats, the browse buttons when there is
// more than one, and what the player can do with it:
//
//   owned                      FLY (SelectPlaneButton)
//   not owned                  BUY for its price (BuyPlaneButton), and by its kind either
//     UnlockAble                 WATCH N VIDEOS TO UNLOCK (UnlockVideoButton), or
//     TryAble                    TRY IT: ONE FLIGHT (TrialVideoButton), or once that video is
//                                watched only FLY TRIAL (TrialFlyButton) until it has flown
//
// Buying goes through the catalogue (PersistenGameData::AttemptPurchase); too few coins shows
// the shortage panel, which can open the store, and changes nothing. The videos are asked of
// RewardedAdsController; whoever grants them calls the catalogue, whose OnPlaneAwarded brings
// up the congratulation panel here (or counts the video button down). What the catalogue
// holds, who owns what and what a mission offers are the catalogue's rules (PlaneCatalogue);
// this screen shows them.
//
// Lifecycle: a BehaviourSingleton of the aircraft screen (claimed on creation, so the flow
// finds it while the screen is hidden). It follows the catalogue's OnPlaneChanged and
// OnPlaneAwarded while active; the display model belongs to the screen and is replaced on
// each change, and goes when the screen closes.

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "menus/PlaneCatalogue.h"
#include "progress/BehaviourSingleton.h"
#include "progress/RewardAdType.h"

namespace sky
{
class Text;
class HandHeldCam;

class PlaneSelection : public BehaviourSingleton<PlaneSelection>
{
public:
    SKY_COMPONENT(PlaneSelection)

    Ref<sky::HandHeldCam> HandHeldCam;
    Ref<GameObject> m_PlaneObjectParent;
    Ref<GameObject> Next_Btn;
    Ref<GameObject> Previous_Btn;
    Ref<GameObject> m_StartGameButton;
    Ref<GameObject> m_PlanePurchaseButton;
    Ref<Text> m_PlanePrice;
    Ref<GameObject> WatchXVidBtn;
    Ref<Text> WatchXVidBtnTxt;
    Ref<GameObject> FreeFlightAdBtn;
    Ref<GameObject> FreeFlightPlayBtn;
    Ref<GameObject> m_NotEnoughCashPanel;
    Ref<Text> m_NotEnoughCashText;
    Ref<GameObject> VehicleAwardedPanel;
    Ref<GameObject> PlaneLogoPanel;
    Ref<Text> m_AwardedPlaneName;
    Ref<GameObject> Title_FreeTrial;
    Ref<GameObject> Title_Unlock;
    Ref<GameObject> FreeTrialInst;
    Ref<GameObject> UnlockedInst;
    // Switched off while the congratulation panel shows, with the top bar.
    Ref<GameObject> PlaneSelectionCanvas;
    Ref<GameObject> TopBarCanvas;
    Ref<Text> m_PlaneNameText;
    Ref<Text> m_PlaneCountText;
    Ref<Text> m_PlaneStatusText;
    Ref<GameObject> m_CurrentPlaneObject;

    int VidsNo = 0;
    bool currentLocked = false;
    bool vehicleUnlocked = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The chosen mission's aircraft (LevelSelectionController::RequiredPlanes): the stored
    // choice shown if the mission offers it, else the first.
    void UpdatePlanesListForMission();
    void NextPlane();
    void PreviousPlane();
    // The fly button (and the trial's): the aircraft shown is chosen and the mission starts.
    void FlySelected();
    // The stored aircraft is offered by the mission: shown, and true.
    bool isSelectedPlaneOK();
    const std::string& CurrentPlaneName() const { return PlaneCatalogue::currentPlaneName; }

    // The buttons for the aircraft shown: locked or not, its price, its videos or trial.
    void ShowPlanePurchaseUI();
    // BUY: with enough coins the aircraft is the player's; without, the shortage panel.
    void BuyPlane();
    // The video buttons: ask for an unlock video or a trial video of the aircraft shown.
    void WatchUnlockVideo();
    void WatchTrialVideo();
    // The shortage panel's buttons.
    void CloseNotEnoughCash();
    void OpenStoreForCoins();
    // The congratulation panel, for the reward purpose given; its claim button.
    void ShowRewardedPanel(RewardAdType type);
    void OnCongratsClaim();

private:
    PlaneCatalogue* Catalogue() const;
    void Show(const PlaneCatalogue::Plane& plane);
    void OnAwarded(const PlaneCatalogue::Plane& plane, RewardAdType type);
    void ShowModel(const PlaneCatalogue::Plane& plane);
    void ClearModel();
    // The last purpose the congratulation panel was opened for.
    RewardAdType m_AwardShown = RewardAdType::TryPlane;
};
} // namespace sky
