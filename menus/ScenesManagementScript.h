#pragma once
// Reloads the main scene: used when a level is reset (the aircraft is stuck) and by the
// scene's own reset button.
//
// Lifecycle: a BehaviourSingleton with no state; LevelReset is the touchable element (and the
// listener of the aircraft's stuck report) that calls it.

#include "progress/BehaviourSingleton.h"

namespace sky
{
class ScenesManagementScript : public BehaviourSingleton<ScenesManagementScript>
{
public:
    SKY_COMPONENT(ScenesManagementScript)
    // Silences the sound, sets normal time and reloads the active scene by its name.
    void ResetScene();
};

class LevelReset : public BehaviourSingleton<LevelReset>
{
public:
    SKY_COMPONENT(LevelReset)
    void OnEnable() override;
    void OnDisable() override;
    void ResetScene();

private:
    void OnStuck();
};
} // namespace sky
