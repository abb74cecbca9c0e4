// The HUD as the parts below it see it (progress/Screens.h).
#include "hud/HudHooks.h"

#include "engine/ui/Button.h"
#include "hud/DashboardController.h"
#include "hud/Fade.h"
#include "hud/GamePlayUIController.h"
#include "progress/Screens.h"

namespace sky
{
namespace
{
class LiveHud final : public GamePlayHud
{
public:
    Ref<GamePlayUIController> hud;

    GameObject* PanelObject(Panel panel) override
    {
        GamePlayUIController* h = hud.Get();
        if (!h)
            return nullptr;
        switch (panel)
        {
        case Panel::Instructions: return h->m_instructionPanel.Get();
        case Panel::GameDragCanvas: return h->m_GameDragCanvas.Get();
        case Panel::CutSceneBorder: return h->m_CutSceneBorder.Get();
        case Panel::InGameUI: return h->m_InGameUI.Get();
        case Panel::SpeedX: return h->m_SpeedXPanel.Get();
        case Panel::CamRecordOverlay: return h->m_camRecordOverlay.Get();
        case Panel::MissionSuccessful: return h->m_MissionSuccessfulPanel.Get();
        case Panel::CamToggleButton: return h->m_CamToggleButton ? h->m_CamToggleButton->gameObject() : nullptr;
        case Panel::PauseButton: return h->m_PauseButton ? h->m_PauseButton->gameObject() : nullptr;
        }
        return nullptr;
    }
    void PressResume() override { Call(&GamePlayUIController::PressResume); }
    void ShowCrash() override { Call(&GamePlayUIController::ShowCrash); }
    void SetMinimapPlayer(Transform* t) override { Call(&GamePlayUIController::SetMinimapPlayer, t); }
    void ShowFlightInterfaceAfterDrop() override { Call(&GamePlayUIController::ShowFlightInterfaceAfterDrop); }
    void SetInstructionsVisible(bool state) override { Call(&GamePlayUIController::SetInstructionsVisible, state); }
    void SetLoadingPanelLive(bool state) override { Call(&GamePlayUIController::SetLoadingPanelLive, state); }
    void InstructionUpdate(const std::string& message) override
    {
        Call(&GamePlayUIController::InstructionUpdate, message);
    }
    void FadeIn() override { Call(&GamePlayUIController::FadeIn); }
    void EnableLeftSideBar(bool state, const std::string& desc) override
    {
        if (GamePlayUIController* h = hud.Get())
            h->EnableLeftSideBar(state, desc);
    }
    void UpdateLeftSideBar(float fill, const Color& minColor, const Color& maxColor) override
    {
        if (GamePlayUIController* h = hud.Get())
            h->UpdateLeftSideBar(fill, minColor, maxColor);
    }
    void EnableLeftSideBar(bool state, const std::string& desc, const Color& color) override
    {
        if (GamePlayUIController* h = hud.Get())
            h->EnableLeftSideBar(state, desc, color);
    }
    void UpdateLeftSideBar(float fill) override
    {
        if (GamePlayUIController* h = hud.Get())
            h->UpdateLeftSideBar(fill);
    }
    void EnableMidScreenBar(bool state, const std::string& desc, const std::string& whichBar) override
    {
        Call(&GamePlayUIController::EnableMidScreenBar, state, desc, whichBar);
    }
    void UpdateMidScreeBar(float fill) override { Call(&GamePlayUIController::UpdateMidScreeBar, fill); }
    void UpdateTimeText(bool state, const std::string& text) override
    {
        Call(&GamePlayUIController::UpdateTimeText, state, text);
    }
    void EnableFyingHighWarningText(bool state, const std::string& warning) override
    {
        Call(&GamePlayUIController::EnableFyingHighWarningText, state, warning);
    }
    void UpdatemFyingHighInformationText(const std::string& information) override
    {
        Call(&GamePlayUIController::UpdatemFyingHighInformationText, information);
    }
    void UpdateScreenForMissionCompletion() override { Call(&GamePlayUIController::UpdateScreenForMissionCompletion); }
    void UpdateScreenForMissionFailure() override { Call(&GamePlayUIController::UpdateScreenForMissionFailure); }
    Image* WaypointImage() override { return hud ? hud->m_Image.Get() : nullptr; }
    Text* WaypointMeterText() override { return hud ? hud->m_MeterText.Get() : nullptr; }

private:
    template <class... P, class... A> void Call(void (GamePlayUIController::*method)(P...), A&&... args)
    {
        if (GamePlayUIController* h = hud.Get())
            (h->*method)(std::forward<A>(args)...);
    }
};

class LiveDashboard final : public Dashboard
{
public:
    Ref<DashboardController> dash;

    GameObject* Object() override
    {
        DashboardController* d = dash.Get();
        if (!d)
            return nullptr;
        return d->m_CockpitPanel ? d->m_CockpitPanel.Get() : d->gameObject();
    }
    void SetThrottleSlider(Scrollbar* slider) override
    {
        if (DashboardController* d = dash.Get())
            d->m_ThrottleSlider = slider;
    }
    void OnBrake() override { Call(&DashboardController::OnBrake); }
    void OffBrake() override { Call(&DashboardController::OffBrake); }
    void TriggerAltitudeWarning(bool state) override { Call(&DashboardController::TriggerAltitudeWarning, state); }
    void SetEngineLostWarning(bool state) override { Call(&DashboardController::SetEngineLostWarning, state); }
    void SetGroundText(float metres) override { Call(&DashboardController::SetGroundText, metres); }
    void ThrottleDragged() override
    {
        if (DashboardController* d = dash.Get())
            d->m_resetThrottle = false;
    }
    void ThrottleHandlePointerUp() override { Call(&DashboardController::ThrottleHandlePointerUp); }
    void ResetCams() override { Call(&DashboardController::ResetCams); }
    void ActivateActionButton(std::function<void()> action) override
    {
        if (DashboardController* d = dash.Get())
            d->ActivateActionButton(std::move(action));
    }
    void DeactivateButton() override { Call(&DashboardController::DeactivateButton); }

private:
    template <class... P, class... A> void Call(void (DashboardController::*method)(P...), A&&... args)
    {
        if (DashboardController* d = dash.Get())
            (d->*method)(std::forward<A>(args)...);
    }
};

class LiveFade final : public ScreenFade
{
public:
    void TriggerFadeInOut() override
    {
        if (Fade* f = Fade::Instance.Get())
            f->TriggerFadeInOut();
    }
};

GamePlayHud* FindHud()
{
    static LiveHud live;
    live.hud = GamePlayUIController::Existing();
    return live.hud ? &live : nullptr;
}

Dashboard* FindDashboard()
{
    static LiveDashboard live;
    live.dash = DashboardController::Existing();
    return live.dash ? &live : nullptr;
}

ScreenFade* FindFade()
{
    static LiveFade live;
    return Fade::Instance ? &live : nullptr;
}
} // namespace

void InstallHudHooks()
{
    GamePlayHud::Install(&FindHud);
    Dashboard::Install(&FindDashboard);
    ScreenFade::Install(&FindFade);
}
} // namespace sky
