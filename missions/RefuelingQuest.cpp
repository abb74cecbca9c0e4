/*
 * Counts time spent with the inherited zone flag set and, once the count is full, completes
 * mission tasks. LateUpdate runs CountFrame only while the mission is neither completed nor failed
 * and an aircraft is known, so MissionStarted must have supplied the aircraft first.
 */
#include "missions/RefuelingQuest.h"
#include "progress/Screens.h"

#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void RefuelingQuest::Start()
{
    CheckpointQuest::Start();
    AeroplaneController::OnPlaneHasTakenFlight.Add(this, &RefuelingQuest::EnableMissionUIObjects);
}

void RefuelingQuest::OnDisable()
{
    AeroplaneController::OnPlaneHasTakenFlight.Remove(this, &RefuelingQuest::EnableMissionUIObjects);
    CheckpointQuest::OnDisable();
}

void RefuelingQuest::MissionStarted(AeroplaneController* aeroplaneController)
{
    m_AeroplaneController = aeroplaneController;
    m_gamePlayUIController = GamePlayHud::Existing();
}

void RefuelingQuest::EnableMissionUIObjects()
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->EnableLeftSideBar(true, Texts::Get("Refuel.Bar"));
}

void RefuelingQuest::LateUpdate()
{
    Mission* m = m_Mission.Get();
    if (m && !m->IsCompleted && !m->IsFailed && m_AeroplaneController)
        CountFrame();
}

void RefuelingQuest::CountFrame()
{
    Mission* m = m_Mission.Get();
    if (!m)
        return;
    // Tested before the zone flag, so a full count finishes the task even if the aircraft has just
    // left the zone.
    if (m_CurrentTime >= m_RequiredTimeInsideGreenZone)
    {
        m->SingleTaskCompleted();
        return;
    }
    if (!m_IsInisdeGreenZone)
        return;
    // The share is taken before this frame's step is added: 9 counted of 18 shows 0.5. A required
    // time of zero shows a full bar instead of dividing by it.
    m_progress = m_RequiredTimeInsideGreenZone > 0 ? m_CurrentTime / m_RequiredTimeInsideGreenZone : 1;
    m_CurrentTime += Time::fixedDeltaTime();
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->UpdateLeftSideBar(m_progress);
}
} // namespace sky
