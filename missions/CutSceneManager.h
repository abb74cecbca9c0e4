#pragma once
// The intro of every mission and the entry point of a mission start. SetCutScene hides the
// menu screen and has the mission manager set the mission up; when the set-up is done the
// intro runs: a camera flight along the mission's path (its waypoints are the path object's
// children), the mission's own start animation, or a tour of the objectives, 9 s each, with
// the mission's description and each objective's. A skip button ends it early. At the end the
// markers are hidden (all but those of MultipleCheckpoints, BonusCoins and FireRescue, which
// stay so the player sees every ring) and OnCutSceneEnded hands over to the screen flow,
// which places the camera rig and the aircraft.
//
// Lifecycle: a BehaviourSingleton of the gameplay scene, subscribed to the set-up event while
// active. The intro's objects (cameras, canvas, letterbox) are scene references and read null
// when the scene has none; the intro then only waits.

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Image;
class Mission;
class Text;

class CutSceneManager : public BehaviourSingleton<CutSceneManager>
{
public:
    SKY_COMPONENT(CutSceneManager)

    // The camera that flies the intro.
    Ref<GameObject> CutSceneCamera;
    // A camera placed at the mission's StartCamTrans for a path flight.
    Ref<GameObject> CutSceneCam;
    // The camera shown during the objective tour.
    Ref<GameObject> MainGameCamera;
    Ref<GameObject> FadeIn;
    Ref<GameObject> CutSceneCanvas;
    Ref<GameObject> CutSceneBorder;
    Ref<Text> titleText;
    Ref<Text> descriptionText;
    Ref<Text> objectiveText;
    Ref<Image> descriptionParent;
    bool m_ShownOnce = false;
    // Seconds each objective is shown in the tour.
    float m_TourTimePerObjective = 9;
    // Speed of a path flight (metres a second) when the path names none.
    float m_PathSpeed = 40;
    // The next set-up skips its intro (missions started without the menus).
    bool m_SkipNextIntro = false;
    // The aircraft the mission is flown in, set by the aircraft catalogue when the player
    // chooses (empty: the screen flow's default).
    PrefabRef m_PlayerAircraft;

    // Raised by SetCutScene before the set-up starts (the screen flow hides the menu), and at
    // the end of the intro (the screen flow places the aircraft and shows the flight screen).
    static inline Event<> OnCutSceneStarting;
    static inline Event<> OnCutSceneEnded;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void SetCutScene();
    void RestartCalled() { SetCutScene(); }
    void AssignPath();
    void OnWaypointChanged(int n);
    void SetTextAndAnimate(const std::string& text);
    void TurnAllObjectiveObjects(bool state);
    void CutSceneEnded();
    // The skip button: the intro ends now.
    void Skip();
    void HasNotBeenShown() { m_ShownOnce = false; }
    void HasBeenShownOnce() { m_ShownOnce = true; }
    bool IntroRunning() const { return m_Running; }

private:
    Routine StartAnimRoutine();
    Routine TourRoutine();
    Routine PathRoutine();
    void ShowObjectiveText(int index, int count);
    // Points the tour camera at objective i's place.
    void AimAt(int i);
    Mission* WorkingMission() const;
    bool m_Running = false;
    // The tour camera's slow drift around the objective it shows.
    GameObject* m_Aimed = nullptr;
    float m_DriftAngle = 0;
};
} // namespace sky
