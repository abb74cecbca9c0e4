#pragma once
// The screens and prompts as the parts below them see them. The aircraft, the cameras and the
// quests are below the HUD, the menus and the tutorials, yet they show panels, fade the screen
// and report inputs to the prompts. They do it through these interfaces, which the folders
// above implement and install when their types are registered (RegisterHudTypes,
// RegisterMenusTypes, RegisterTutorialsTypes). Each call runs at once, inside the caller's
// step, exactly as a direct call would.
//
// Existing() gives the live implementation, or null where there is none (no HUD in the scene,
// or a program without that folder): then the caller does what it did when the singleton
// lookup found nothing. The object it returns stays valid; each of its calls does nothing once
// the screen behind it is gone. Do not keep it across frames where a fresh lookup is cheap.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace sky
{
class Transform;
class Scrollbar;
class Prefab;
class Image;
class Text;

// Existing() through the finder the implementing folder installed.
template <class I> class Installable
{
public:
    using Finder = I* (*)();
    static I* Existing() { return s_Find ? s_Find() : nullptr; }
    static void Install(Finder find) { s_Find = find; }
    // What is installed (tests put a recorder in front of it and restore it).
    static Finder Installed() { return s_Find; }

protected:
    ~Installable() = default;

private:
    static inline Finder s_Find = nullptr;
};

// The flying screen (hud/GamePlayUIController).
class GamePlayHud : public Installable<GamePlayHud>
{
public:
    enum class Panel
    {
        Instructions,
        GameDragCanvas,
        CutSceneBorder,
        InGameUI,
        SpeedX,
        CamRecordOverlay,
        MissionSuccessful,
        CamToggleButton,
        PauseButton
    };
    // Raised when the player asks to fly the mission again; whatever a restart must reset
    // subscribes.
    static inline Event<> OnMissionRestartSelected;

    // The panel's object, or null.
    virtual GameObject* PanelObject(Panel panel) = 0;
    void SetPanelActive(Panel panel, bool state)
    {
        if (GameObject* g = PanelObject(panel))
            g->SetActive(state);
    }
    virtual void PressResume() = 0;
    virtual void ShowCrash() = 0;
    virtual void SetMinimapPlayer(Transform* t) = 0;
    virtual void ShowFlightInterfaceAfterDrop() = 0;
    virtual void SetInstructionsVisible(bool state) = 0;
    virtual void SetLoadingPanelLive(bool state) = 0;
    virtual void InstructionUpdate(const std::string& message) = 0;
    virtual void FadeIn() = 0;
    virtual void EnableLeftSideBar(bool state, const std::string& desc) = 0;
    virtual void UpdateLeftSideBar(float fill, const Color& minColor, const Color& maxColor) = 0;
    // The side bar in one colour, the distance bar across the middle ("Secrets" or "Escort"
    // picks its face) and the timer line.
    virtual void EnableLeftSideBar(bool state, const std::string& desc, const Color& color) = 0;
    virtual void UpdateLeftSideBar(float fill) = 0;
    virtual void EnableMidScreenBar(bool state, const std::string& desc, const std::string& whichBar) = 0;
    virtual void UpdateMidScreeBar(float fill) = 0;
    virtual void UpdateTimeText(bool state, const std::string& text) = 0;
    virtual void EnableFyingHighWarningText(bool state, const std::string& warning) = 0;
    virtual void UpdatemFyingHighInformationText(const std::string& information) = 0;
    virtual void UpdateScreenForMissionCompletion() = 0;
    virtual void UpdateScreenForMissionFailure() = 0;
    // The objective indicator's image and distance label (SetWayPointsFields), or null.
    virtual Image* WaypointImage() = 0;
    virtual Text* WaypointMeterText() = 0;

protected:
    ~GamePlayHud() = default;
};

// The dashboard of the flying screen (hud/DashboardController).
class Dashboard : public Installable<Dashboard>
{
public:
    // The cockpit's panel (instruments and buttons; hidden while a spray is filmed), or null.
    virtual GameObject* Object() = 0;
    virtual void SetThrottleSlider(Scrollbar* slider) = 0;
    virtual void OnBrake() = 0;
    virtual void OffBrake() = 0;
    virtual void TriggerAltitudeWarning(bool state) = 0;
    virtual void SetEngineLostWarning(bool state) = 0;
    // Height above the ground in metres (the dashboard rounds it to show it).
    virtual void SetGroundText(float metres) = 0;
    // The throttle slider is being dragged (the dashboard stops easing it back).
    virtual void ThrottleDragged() = 0;
    virtual void ThrottleHandlePointerUp() = 0;
    // The alternate camera back to the main view (a booster starts or ends).
    virtual void ResetCams() = 0;
    // The cockpit's action button (drop, spray, fire): shown with what a press runs, and
    // hidden. A cockpit without one ignores both; the virtual button "Action" still works.
    virtual void ActivateActionButton(std::function<void()> action) { (void)action; }
    virtual void DeactivateButton() {}

protected:
    ~Dashboard() = default;
};

// The screen fade (hud/Fade): dark and back.
class ScreenFade : public Installable<ScreenFade>
{
public:
    virtual void TriggerFadeInOut() = 0;
    static void TriggerFadeInOutIfAny()
    {
        if (ScreenFade* f = Existing())
            f->TriggerFadeInOut();
    }

protected:
    ~ScreenFade() = default;
};

// The screen manager of the main scene (menus/SceneController).
class ScreenManager : public Installable<ScreenManager>
{
public:
    // Root of the gameplay camera rig, or null.
    virtual GameObject* MainPlaneCam() = 0;
    virtual const std::string& CurrentScreenName() = 0;
    virtual void SetCurrentScreenName(const std::string& name) = 0;
    // The camera that films the aircraft after a completed mission, or null.
    virtual std::shared_ptr<Prefab> PostMissionCamera() = 0;
    static bool InGamePlay()
    {
        ScreenManager* s = Existing();
        return s && s->CurrentScreenName() == "GamePlay";
    }

protected:
    ~ScreenManager() = default;
};

// The tutorial prompts (tutorials/TutorialController): the controls report every input they
// make; a prompt waiting for that input counts as done.
class TutorialInputs : public Installable<TutorialInputs>
{
public:
    virtual void ProcessThisInput(const std::string& key) = 0;
    // Whether a prompt is waiting for its input right now.
    virtual bool PromptWaiting() = 0;
    static void Report(const char* key)
    {
        if (TutorialInputs* t = Existing())
            t->ProcessThisInput(key);
    }
    static bool OnGoing()
    {
        TutorialInputs* t = Existing();
        return t && t->PromptWaiting();
    }

protected:
    ~TutorialInputs() = default;
};
} // namespace sky
