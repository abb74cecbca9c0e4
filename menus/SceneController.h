#pragma once
// The screen manager of the main scene: which named screen is showing ("MainMenu",
// "ModeSelection", "LevelSelection", "PlaneSelection", "GamePlay", "Store") and the camera rig
// of the flying world.
//
// Lifecycle: a BehaviourSingleton of the main scene. The screen flow itself comes with the
// menus work; the development airfield sets m_CurrentScreenName to "GamePlay" in content.

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class SceneController : public BehaviourSingleton<SceneController>
{
public:
    SKY_COMPONENT(SceneController)

    // Root of the gameplay camera rig (follow camera, pivot, camera, ground distance).
    Ref<GameObject> MainPlaneCam;
    std::string m_CurrentScreenName;
    // The camera that films the aircraft after a completed mission.
    PrefabRef PostMissionCameraObject;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, MainPlaneCam);
        SKY_FIELD(v, m_CurrentScreenName);
        SKY_FIELD(v, PostMissionCameraObject);
    }
    static bool InGamePlay()
    {
        SceneController* s = Existing();
        return s && s->m_CurrentScreenName == "GamePlay";
    }
};
} // namespace sky
