#pragma once
// The screen flow of the main scene. Menus are not scenes but named screens of "GamePlay":
// each screen is a list of scene objects switched on and off together. The controller walks
// the list in flow order ("MainMenu", "ModeSelection", "LevelSelection", "PlaneSelection",
// "GamePlay", with "Store" by its own button), covers each change with the timed loading
// panel (asking for an interstitial where the flow has one), goes back with the back button,
// and at the end of a mission's intro places the camera rig and the chosen aircraft at the
// mission's spawn point.
//
// Lifecycle: a BehaviourSingleton of the main scene, rebuilt with every reload. On creation it
// opens the screen SceneControllerHelper asks for (the main menu after a plain start); on
// activation it subscribes to the intro's start and end. m_CurrentScreenName is read by many
// parts of the game to know where the player is.

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class FakeLoading;
class PlaneSelection;

// A screen: the objects switched on and off together, and the canvases enabled with them (a
// canvas whose behaviours must keep running while it is hidden, such as the flight HUD).
struct GameScreen
{
    std::string m_Name;
    std::vector<Ref<GameObject>> m_Objects;
    std::vector<Ref<Canvas>> m_Canvases;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, m_Name);
        SKY_FIELD(v, m_Objects);
        SKY_FIELD(v, m_Canvases);
    }
};

class SceneController : public BehaviourSingleton<SceneController>
{
public:
    SKY_COMPONENT(SceneController)

    Ref<GameObject> DailyRewardsPanel;
    Ref<GameObject> m_BackButton;
    Ref<GameObject> m_Loading;
    Ref<FakeLoading> m_FakeLoading;
    float noAdLoadTime = 2.5f;
    float withAdLoadTime = 2.5f;
    // The follow-camera rig made for each flight, and the camera that films a finished mission.
    PrefabRef CameraObject;
    PrefabRef PostMissionCameraObject;
    // Root of the gameplay camera rig (made by StartGamePlay, or placed in a development scene).
    Ref<GameObject> MainPlaneCam;
    int m_PreviousIndex = 0;
    int m_startIndex = 0;
    int m_CurrentIndex = 0;
    std::string m_CurrentScreenName;
    std::vector<GameScreen> m_Screens;
    Ref<PlaneSelection> m_PlaneSelection;
    int SIndex = 0;
    // The aircraft flown when the aircraft screen has none to offer.
    PrefabRef m_DefaultAircraft{"aircraft/ZI80"};

    // Raised with a screen's name each time it is shown, before it is shown.
    static inline Event<std::string> OnScreenChange;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The first screen: the one SceneControllerHelper asks for, else the start screen.
    void ChooseFirstScreen();
    void NextScreen();
    void PreviousScreen();
    void ToggleCurrentScreen();
    void TurnCurrentScreen(bool state);
    // The store, by its own button; the back button returns to the screen it was opened from.
    void OpenStore();
    void SetGamePlay();
    void StartGamePlay(const PrefabRef& aircraftTemplate);
    void ShowDailyRewards();
    void Exit();
    // Design-time switch: every screen off, then the named one on (no loading panel).
    void ToggleScreenEditor(const std::string& name);

    // The index of the named screen, or -1.
    int IndexOf(const std::string& name) const;
    static bool InGamePlay()
    {
        SceneController* s = Existing();
        return s && s->m_CurrentScreenName == "GamePlay";
    }
    // True while the loading routine between two screens runs.
    bool IsLoading() const { return m_LoadingRunning; }

private:
    void SwitchScreen(size_t index, bool state);
    Routine LoadingRoutine(std::string name);
    void OnIntroStarting();
    void OnIntroEnded();
    // The template the aircraft screen has chosen, or the default one.
    PrefabRef ChosenAircraft() const;
    bool m_LoadingRunning = false;
};
} // namespace sky
