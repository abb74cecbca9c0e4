/*
 * Lays out the garage: the aircraft's model, its name and place in the list, and the buttons its
 * state allows. It holds no rules of its own; PlaneCatalogue decides, and its two events drive the
 * redraw. A new current aircraft goes to Show, and a watched video goes to OnAwarded, which opens
 * the congratulation panel or refreshes the buttons. ShowPlanePurchaseUI hides every button and
 * note first, so anything extra must be switched on after it.
 */
#include "menus/PlaneSelection.h"

#include <algorithm>

#include "ads/RewardedAdsController.h"
#include "cameras/HandHeldCam.h"
#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelectionController.h"
#include "menus/SceneController.h"
#include "missions/CutSceneManager.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
void PlaneSelection::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, HandHeldCam);
    SKY_FIELD(v, m_PlaneObjectParent);
    SKY_FIELD(v, Next_Btn);
    SKY_FIELD(v, Previous_Btn);
    SKY_FIELD(v, m_StartGameButton);
    SKY_FIELD(v, m_PlanePurchaseButton);
    SKY_FIELD(v, m_PlanePrice);
    SKY_FIELD(v, WatchXVidBtn);
    SKY_FIELD(v, WatchXVidBtnTxt);
    SKY_FIELD(v, FreeFlightAdBtn);
    SKY_FIELD(v, FreeFlightPlayBtn);
    SKY_FIELD(v, m_NotEnoughCashPanel);
    SKY_FIELD(v, m_NotEnoughCashText);
    SKY_FIELD(v, VehicleAwardedPanel);
    SKY_FIELD(v, PlaneLogoPanel);
    SKY_FIELD(v, m_AwardedPlaneName);
    SKY_FIELD(v, Title_FreeTrial);
    SKY_FIELD(v, Title_Unlock);
    SKY_FIELD(v, FreeTrialInst);
    SKY_FIELD(v, UnlockedInst);
    SKY_FIELD(v, PlaneSelectionCanvas);
    SKY_FIELD(v, TopBarCanvas);
    SKY_FIELD(v, m_PlaneNameText);
    SKY_FIELD(v, m_PlaneCountText);
    SKY_FIELD(v, m_PlaneStatusText);
}

void PlaneSelection::Awake() { ClaimInstance(); }

void PlaneSelection::OnEnable()
{
    PlaneCatalogue::OnPlaneChanged.Add(this, &PlaneSelection::Show);
    PlaneCatalogue::OnPlaneAwarded.Add(this, &PlaneSelection::OnAwarded);
    // Changes made while the screen was off raised no call here, so the current aircraft is drawn
    // once by hand.
    if (PlaneCatalogue* c = Catalogue())
        if (const PlaneCatalogue::Plane* p = c->CurrentPlane())
            Show(*p);
}

void PlaneSelection::OnDisable()
{
    PlaneCatalogue::OnPlaneChanged.Remove(this, &PlaneSelection::Show);
    PlaneCatalogue::OnPlaneAwarded.Remove(this, &PlaneSelection::OnAwarded);
    // The display model hangs under its own anchor and is removed with the screen, together with
    // the subscriptions.
    ClearModel();
}

PlaneCatalogue* PlaneSelection::Catalogue() const { return PlaneCatalogue::Existing(); }

void PlaneSelection::UpdatePlanesListForMission()
{
    PlaneCatalogue* c = Catalogue();
    if (!c)
    {
        Debug::LogWarning("aircraft screen: the scene has no aircraft catalogue");
        return;
    }
    // Raises OnPlaneChanged for the first aircraft of the list, so the screen is already drawn
    // when the stored choice is looked up below.
    c->UpdatePlanesListForMission(LevelSelectionController::RequiredPlanes);
    // With one aircraft or none there is nowhere to step, so both arrows go.
    bool several = c->m_MissionPlanes.size() > 1;
    SetActiveIf(Next_Btn, several);
    SetActiveIf(Previous_Btn, several);
    if (c->m_MissionPlanes.empty())
    {
        // No event came for an empty list, so the buttons of the aircraft shown before are still
        // up and have to be hidden here.
        for (const Ref<GameObject>& g :
             {m_StartGameButton, m_PlanePurchaseButton, WatchXVidBtn, FreeFlightAdBtn, FreeFlightPlayBtn})
            SetActiveIf(g, false);
        if (Text* t = m_PlaneNameText.Get())
            t->SetText(Texts::Get("Plane.NoneAllowed"));
        return;
    }
    // The garage opens on the aircraft the player flew last, where the mission allows it.
    std::string stored = c->StoredChoice();
    auto at = std::find(c->m_MissionPlanes.begin(), c->m_MissionPlanes.end(), stored);
    if (at != c->m_MissionPlanes.end())
    {
        // The index is set along with the aircraft so that the arrows step from the one on show.
        // If the stored aircraft is third in the list, the index is 2 and Next goes to the fourth.
        c->m_CurrentPlaneIndex = static_cast<int>(at - c->m_MissionPlanes.begin());
        c->SetCurrentPlane(stored);
    }
    else
        c->m_CurrentPlaneIndex = 0;
}

void PlaneSelection::NextPlane()
{
    if (PlaneCatalogue* c = Catalogue())
        c->NextPlane();
}

void PlaneSelection::PreviousPlane()
{
    if (PlaneCatalogue* c = Catalogue())
        c->PreviousPlane();
}

bool PlaneSelection::isSelectedPlaneOK()
{
    // The order of the tests matters: the catalogue's isSelectedPlaneOK makes the stored choice
    // current, and only then does currentPlaneName hold the name CanFly should check.
    PlaneCatalogue* c = Catalogue();
    // A trial that has been flown does not fly again: the garage is shown instead.
    return c && c->isSelectedPlaneOK() && c->CanFly(PlaneCatalogue::currentPlaneName);
}

void PlaneSelection::Show(const PlaneCatalogue::Plane& plane)
{
    PlaneCatalogue* c = Catalogue();
    // A template without a display name is shown under its key.
    if (Text* t = m_PlaneNameText.Get())
        t->SetText(plane.displayName.empty() ? plane.key : plane.displayName);
    if (Text* t = m_PlaneCountText.Get())
    {
        // Without a catalogue the list is an empty temporary that the reference keeps alive, and
        // the label reads 1 / 1.
        const std::vector<std::string>& list = c ? c->m_MissionPlanes : std::vector<std::string>{};
        auto at = std::find(list.begin(), list.end(), plane.key);
        // Counted from 1 for the player: the second of five reads 2 / 5. An aircraft outside the
        // mission's list is shown as 1.
        int shown = at == list.end() ? 1 : static_cast<int>(at - list.begin()) + 1;
        t->SetText(std::to_string(shown) + " / " + std::to_string(std::max<size_t>(1, list.size())));
    }
    ShowPlanePurchaseUI();
    ShowModel(plane);
}

void PlaneSelection::ShowModel(const PlaneCatalogue::Plane& plane)
{
    // Comes before the early return, so the previous aircraft does not stay on the stand when the
    // new one cannot be shown.
    ClearModel();
    GameObject* anchor = m_PlaneObjectParent.Get();
    if (!anchor || !gameObject()->activeInHierarchy())
        return;
    // A display model only: the flying aircraft is made by the screen flow at the spawn point.
    if (std::shared_ptr<Prefab> model = Resources::Load("StaticPlanes/" + plane.key))
    {
        if (GameObject* shown = Instantiate(*model, anchor->transform(), false))
        {
            shown->transform()->SetLocalPosition({0, plane.data.m_StaticPlane_Y_POS_Offset, 0});
            m_CurrentPlaneObject = shown;
        }
    }
    else
        Debug::LogWarning("aircraft screen: no display model StaticPlanes/" + plane.key);
    // The member HandHeldCam hides the class of the same name, so the type needs its namespace.
    // The camera moves even when no display model was found.
    if (sky::HandHeldCam* cam = HandHeldCam.Get())
        cam->UpdateCameraForPlane(plane.hangarDistance);
}

void PlaneSelection::ClearModel()
{
    // Hidden at once: it is destroyed only at the frame's end, after this frame is drawn.
    if (GameObject* model = m_CurrentPlaneObject.Get())
    {
        model->SetActive(false);
        World::Destroy(model);
    }
    // Dropped at once, so a second call in the same frame does not touch the old model again.
    m_CurrentPlaneObject.Reset();
}

void PlaneSelection::ShowPlanePurchaseUI()
{
    for (const Ref<GameObject>& g : {m_NotEnoughCashPanel, m_StartGameButton, m_PlanePurchaseButton, WatchXVidBtn,
                                     FreeFlightAdBtn, FreeFlightPlayBtn, FreeTrialInst, UnlockedInst})
        SetActiveIf(g, false);
    PlaneCatalogue* c = Catalogue();
    const PlaneCatalogue::Plane* p = c ? c->CurrentPlane() : nullptr;
    // With no current aircraft everything stays hidden, as the loop above left it.
    if (!p)
        return;
    PlaneCatalogue::Offer o = c->OfferFor(p->key);
    currentLocked = o.locked;
    if (Text* t = m_PlaneStatusText.Get())
        t->SetText(Texts::Get(o.locked ? "Plane.Locked" : "Plane.Hangar"));
    // An owned aircraft needs only the start button; price, videos and trial matter to a locked
    // one.
    if (!o.locked)
    {
        SetActiveIf(m_StartGameButton, true);
        return;
    }
    if (Text* t = m_PlanePrice.Get())
        t->SetText(std::to_string(o.price));
    if (o.rewardType == "UnlockAble")
    {
        VidsNo = o.vidsLeft;
        if (Text* t = WatchXVidBtnTxt.Get())
            t->SetText(PlaneCatalogue::VideoButtonText(VidsNo));
        SetActiveIf(WatchXVidBtn, true);
        SetActiveIf(m_PlanePurchaseButton, true);
    }
    else if (o.rewardType == "TryAble")
    {
        // An open trial shows only its play button; the video and the purchase return once the
        // flag is cleared.
        if (o.trialAwarded)
            SetActiveIf(FreeFlightPlayBtn, true);
        else
        {
            SetActiveIf(FreeFlightAdBtn, true);
            SetActiveIf(m_PlanePurchaseButton, true);
        }
    }
    // Any other stored kind (an old saved game's) offers nothing more.
}

void PlaneSelection::BuyPlane()
{
    PlaneCatalogue* c = Catalogue();
    const PlaneCatalogue::Plane* p = c ? c->CurrentPlane() : nullptr;
    if (!p)
        return;
    // Name and price are copied before the purchase, because the record behind p may be rebuilt
    // when the owned list changes.
    const std::string name = p->key;
    const int price = p->data.m_Price;
    if (c->BuyPlane(name))
    {
        Debug::Log("garage: bought the " + name + " for " + std::to_string(price) + " coins");
        ShowPlanePurchaseUI();
        // After ShowPlanePurchaseUI, which would otherwise hide the note again.
        SetActiveIf(UnlockedInst, true);
        return;
    }
    // Too few coins: nothing changes; the panel says how many more it takes. The buttons stay
    // as the aircraft's kind lays them out (the one video button that applies).
    PersistenGameData* saved = PersistenGameData::Existing();
    int have = saved ? saved->m_PlayerCash : 0;
    if (Text* t = m_NotEnoughCashText.Get())
        t->SetText(Texts::Format("Plane.NeedMore", {std::to_string(std::max(0, price - have))}));
    SetActiveIf(m_NotEnoughCashPanel, true);
}

void PlaneSelection::WatchUnlockVideo()
{
    // Marks the video as under way before it is asked for; OnCongratsClaim clears the mark when
    // the player closes the panel.
    StaticVariables::RewardedAdInProcess = true;
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::UnlockPlane);
}

void PlaneSelection::WatchTrialVideo()
{
    StaticVariables::RewardedAdInProcess = true;
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::TryPlane);
}

void PlaneSelection::CloseNotEnoughCash() { SetActiveIf(m_NotEnoughCashPanel, false); }

void PlaneSelection::OpenStoreForCoins()
{
    SetActiveIf(m_NotEnoughCashPanel, false);
    if (SceneController* sc = SceneController::Existing())
        sc->OpenStore();
}

void PlaneSelection::OnAwarded(const PlaneCatalogue::Plane& plane, RewardAdType type)
{
    PlaneCatalogue* c = Catalogue();
    // A reward for an aircraft that is not on show changes nothing on this screen.
    if (!c || plane.key != PlaneCatalogue::currentPlaneName)
        return;
    if (type == RewardAdType::TryPlane)
        ShowRewardedPanel(type);
    else if (c->vehicleUnlocked)
    {
        // The flag moves from the catalogue to the screen: cleared there so that the next video is
        // not taken for an unlock, kept here until the panel is claimed.
        vehicleUnlocked = true;
        c->vehicleUnlocked = false;
        ShowRewardedPanel(type);
    }
    else
        ShowPlanePurchaseUI(); // one video fewer to go
}

void PlaneSelection::ShowRewardedPanel(RewardAdType type)
{
    m_AwardShown = type;
    SetActiveIf(Title_Unlock, type == RewardAdType::UnlockPlane);
    SetActiveIf(Title_FreeTrial, type == RewardAdType::TryPlane);
    if (Text* t = m_AwardedPlaneName.Get())
        t->SetText(PlaneCatalogue::currentPlaneName);
    SetActiveIf(VehicleAwardedPanel, true);
    SetActiveIf(PlaneLogoPanel, true);
    // The garage and the top bar are hidden while the panel is open; OnCongratsClaim is what
    // brings them back.
    SetActiveIf(PlaneSelectionCanvas, false);
    SetActiveIf(TopBarCanvas, false);
}

void PlaneSelection::OnCongratsClaim()
{
    for (const Ref<GameObject>& g : {VehicleAwardedPanel, PlaneLogoPanel, Title_FreeTrial, Title_Unlock})
        SetActiveIf(g, false);
    SetActiveIf(PlaneSelectionCanvas, true);
    SetActiveIf(TopBarCanvas, true);
    // Redraws the buttons for the new state first, since it also hides the two notes, one of which
    // is switched on next.
    ShowPlanePurchaseUI();
    SetActiveIf(vehicleUnlocked ? UnlockedInst : FreeTrialInst, true);
    // Reset only after the line above has used it to choose between the unlock note and the trial
    // note.
    vehicleUnlocked = false;
    StaticVariables::RewardedAdInProcess = false;
}

void PlaneSelection::FlySelected()
{
    PlaneCatalogue* c = Catalogue();
    // SelectPlane stores the choice and hands over the template, so it has to succeed before the
    // cut scene starts. A refusal leaves the player in the garage.
    if (!c || !c->SelectPlane(PlaneCatalogue::currentPlaneName))
    {
        Debug::LogWarning("aircraft screen: \"" + PlaneCatalogue::currentPlaneName + "\" cannot fly this mission");
        return;
    }
    CutSceneManager::Instance()->SetCutScene();
}
} // namespace sky
