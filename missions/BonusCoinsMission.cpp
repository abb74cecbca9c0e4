/*
 * Adds cash and one to the count for each report, without matching the marker to an objective, so
 * coins may come in any order.
 */
#include "missions/BonusCoinsMission.h"

#include "missions/MissionWaypoint.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
void BonusCoinsMission::MissionSetup(bool state)
{
    CreateMarkers(state, true);
    if (MissionWaypoint* w = MissionWaypoint::Existing())
        w->SetWayPointIndicator(false);
}

void BonusCoinsMission::CheckpointReached(GameObject* /*point*/) { SingleTaskCompleted(); }

void BonusCoinsMission::SingleTaskCompleted()
{
    PersistenGameData::Instance()->AddPlayerCash(StaticVariables::CoinPickCashAddValue);
    ++CurrentAmount;
    // Sent after the count rises and before completion, so listeners see the new amount.
    OnCoinPicked.Invoke(this);
    if (CurrentAmount >= RequiredAmount)
        Complete();
}
} // namespace sky
