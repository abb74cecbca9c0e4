#pragma once
// Starts the selected mission: hides the menu, has the mission manager set the mission up,
// and when the set-up is done ends the intro by switching the screen flow to "GamePlay" and
// creating the player's aircraft at the mission's spawn point. The intro camera paths and
// animations come with the cut-scene work; here the intro is skipped.
//
// Lifecycle: a BehaviourSingleton of the gameplay scene, subscribed to the set-up event
// while active. The aircraft it creates belongs to the scene (a restart destroys it).

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class CutSceneManager : public BehaviourSingleton<CutSceneManager>
{
public:
    SKY_COMPONENT(CutSceneManager)

    // The menu screen hidden when a mission starts.
    Ref<GameObject> m_MenuScreen;
    Ref<GameObject> FadeIn;
    // The aircraft flown when no selection overrides it.
    PrefabRef m_PlayerAircraft{"aircraft/ZI80"};
    Ref<GameObject> m_SpawnedAircraft;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetCutScene();
    void OnMissionSetupDone();
    // The end of the intro: flight screen and the aircraft at the spawn point.
    void EndCutScene();
};
} // namespace sky
