/*
 * Maps a mode to the key its unlocked level is saved under, and puts back the flags and the
 * gravity that one level could leave changed for the next.
 */
#include "progress/StaticVariables.h"

#include "engine/physics/Physics.h"

namespace sky
{
const std::string& StaticVariables::LevelsPrefsOf(Modes mode)
{
    switch (mode)
    {
    case Modes::Tutorial: return LevelsPrefsTutorial;
    case Modes::Cargo: return LevelsPrefsCargo;
    case Modes::Career: return LevelsPrefsCareer;
    case Modes::Rescue: return LevelsPrefsRescue;
    // A mode without a case above shares the free-flight key.
    default: return LevelsPrefsFreeFlight;
    }
}

void StaticVariables::ResetStatics()
{
    currentTimeScale = 1;
    AiPlaneDestroyed = false;
    PlaneLandedOnParking = false;
    ShieldActive = false;
    NextFromGamePlay = false;
    RewardedAdInProcess = false;
    DropAnimActive = false;
    CutSceneActive = false;
    inAirPortPremises = false;
    DropAnim.Reset();
    Physics::SetGravity(NormalGravity);
}
} // namespace sky
