/*
 * Connects the aircraft's stuck report to a reload of the active scene: LevelReset listens while
 * enabled and passes the call on to ScenesManagementScript.
 */
#include "menus/ScenesManagementScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void ScenesManagementScript::ResetScene()
{
    AudioListener::SetVolume(0);
    Time::SetTimeScale(1);
    SceneManager::ReloadActiveScene();
}

void LevelReset::OnEnable() { AeroplaneController::StuckInside.Add(this, &LevelReset::OnStuck); }
// Must name the same object and method as OnEnable to undo that subscription.
void LevelReset::OnDisable() { AeroplaneController::StuckInside.Remove(this, &LevelReset::OnStuck); }
void LevelReset::OnStuck() { ResetScene(); }

void LevelReset::ResetScene()
{
    Time::SetTimeScale(1);
    ScenesManagementScript::Instance()->ResetScene();
}
} // namespace sky
