/*
 * Sets an aircraft's night lights from the current mission's timing, at once or after a one-second
 * delay.
 */
#include "missions/PlaneNightLightControl.h"

#include "missions/MissionsManager.h"
#include "progress/StaticVariables.h"

namespace sky
{
void PlaneNightLightControl::Start()
{
    if (StaticVariables::oneTimeDelayDone)
    {
        SetNightLight();
        return;
    }
    // Raised before the wait, so another aircraft starting meanwhile sets its lights immediately.
    StaticVariables::oneTimeDelayDone = true;
    SKY_INVOKE(SetNightLight, 1.0f);
}

void PlaneNightLightControl::SetNightLight()
{
    MissionsManager* mm = MissionsManager::Existing();
    Mission* m = mm ? mm->GetCurrentMission() : nullptr;
    if (!m)
        return;
    if (GameObject* lights = m_NightPlaneLight.Get())
        lights->SetActive(m->Timing == Enums::Timing::Night);
}
} // namespace sky
