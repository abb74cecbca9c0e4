#include "tutorials/TutorialController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "missions/MissionWaypoint.h"

namespace sky
{
void TutorialController::InteractedWithTutorial()
{
    OnInteractedWithTutorial.Invoke();
    onGoingTutorial = false;
}

void TutorialController::ProcessThisInput(const std::string& key)
{
    if (key != m_CurrentTutorial || !onGoingTutorial)
        return;
    InteractedWithTutorial();
    if (key == "AltitudeTutorial" || key == "BoosterTutorial")
    {
        PlayerPrefs::SetInt(key, 1);
        if (MissionWaypoint* w = MissionWaypoint::Existing())
            w->SetWayPointIndicator(true);
    }
}
} // namespace sky
