/*
 * Runs a timed camera sequence as one coroutine, started by OnEnable and ended by switching its
 * own object off, which lets the next activation play it again. The helpers before Play each
 * switch one part of the screen both ways, so Play calls them with opposite values on the way in
 * and out. Each looks up its manager first and skips that part when there is none.
 */
#include "missions/AnimCamContoller.h"
#include "progress/Screens.h"

#include "ads/AdOnNoTouch.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "flight/AiAeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameSpeedScaler.h"
#include "missions/CutSceneManager.h"
#include "progress/StaticVariables.h"

namespace sky
{
void AnimCamContoller::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, AnimLifeTime);
    SKY_FIELD(v, FadeOnStart);
    SKY_FIELD(v, FadeOnEnd);
    SKY_FIELD(v, AnimCam);
    SKY_FIELD(v, OnAnimStart);
    SKY_FIELD(v, BeforeDisablingAnimEvent);
    SKY_FIELD(v, OnAnimComplete);
}

void AnimCamContoller::OnEnable() { StartCoroutine(Play()); }

void AnimCamContoller::ImmobilizePlayerPlane() { AiAeroplaneController::ImmobilizePlayerPlane(); }
void AnimCamContoller::MobilizePlayerPlane() { AiAeroplaneController::MobilizePlayerPlane(); }
void AnimCamContoller::SetNormalTimeScale() { Time::SetTimeScale(1); }

void AnimCamContoller::Run(const std::vector<std::string>& actions)
{
    // Actions run in list order and must match by exact name; an unknown one is logged and the
    // rest still run.
    for (const std::string& a : actions)
    {
        if (a == "ImmobilizePlayerPlane")
            ImmobilizePlayerPlane();
        else if (a == "MobilizePlayerPlane")
            MobilizePlayerPlane();
        else if (a == "SetNormalTimeScale")
            SetNormalTimeScale();
        else
            Debug::LogWarning("AnimCamContoller: no action named \"" + a + "\"");
    }
}

namespace
{
void FlightHud(bool state)
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
    {
        hud->SetPanelActive(GamePlayHud::Panel::GameDragCanvas, state);
        hud->SetPanelActive(GamePlayHud::Panel::InGameUI, state);
        hud->SetInstructionsVisible(state);
    }
    // Done for both states, so the film and the flight after it each start from normal speed.
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
}

void Border(bool state)
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->SetPanelActive(GamePlayHud::Panel::CutSceneBorder, state);
    // Set even without a HUD, since the flag is shared with other code.
    StaticVariables::CutSceneActive = state;
}

void FollowCam(bool state)
{
    if (ScreenManager* sc = ScreenManager::Existing())
        SetActiveIf(sc->MainPlaneCam(), state);
}

void Fade()
{
    if (CutSceneManager* cs = CutSceneManager::Existing())
        SetActiveIf(cs->FadeIn, true);
}
} // namespace

Routine AnimCamContoller::Play()
{
    // These actions run before the controls are taken away and before any fade.
    Run(OnAnimStart);
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
    FlightHud(false);
    if (FadeOnStart)
    {
        Fade();
        co_await WaitForSeconds{0.25f};
    }
    FollowCam(false);
    Border(true);
    SetActiveIf(AnimCam, true);
    // Each fade adds 0.25 s to the whole: a 3 s film with both fades takes 3.5 s.
    co_await WaitForSeconds{AnimLifeTime};
    if (FadeOnEnd)
    {
        Fade();
        co_await WaitForSeconds{0.25f};
    }
    // The film camera goes off before the follow camera comes back, the reverse of the way in, so
    // the two are not switched on together.
    SetActiveIf(AnimCam, false);
    Border(false);
    if (AdOnNoTouch* ad = AdOnNoTouch::Existing())
        ad->ResetTouchTimer();
    FollowCam(true);
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOnControlsForGameStart();
    FlightHud(true);
    Run(BeforeDisablingAnimEvent);
    // Both lists run back to back, after the camera, controls and HUD have been given back.
    Run(OnAnimComplete);
    gameObject()->SetActive(false);
}
} // namespace sky
