// The missions' side of flight/MissionHooks.h.
#include "flight/MissionHooks.h"

#include "missions/InteractionManager.h"
#include "missions/Mission.h"
#include "missions/MissionWaypoint.h"
#include "missions/MissionsManager.h"
#include "missions/MissionsTypes.h"
#include "missions/Quest.h"

namespace sky
{
namespace
{
// Gives null both for a null pointer and for a behaviour that is not a Mission, so the methods
// below that take a Behaviour each settle what a missing mission means.
Mission* AsMission(Behaviour* b) { return dynamic_cast<Mission*>(b); }

InteractionManager* Interactions()
{
    MissionsManager* m = MissionsManager::Existing();
    return m ? m->interactionManager.Get() : nullptr;
}

// Holds no state: every call looks up the manager, quest or waypoint again, so nothing here goes
// stale when a mission ends and another starts. Callers pass missions around as plain Behaviour
// pointers.
class LiveMissions final : public MissionRules
{
public:
    Behaviour* CurrentMission() override
    {
        MissionsManager* mm = MissionsManager::Existing();
        return mm ? mm->GetCurrentMission() : nullptr;
    }
    // Taken from the running quest, whereas CurrentMission asks the manager; the two can differ,
    // for instance when no quest exists.
    Behaviour* WorkingMission() override
    {
        Quest* quest = Quest::Existing();
        return quest ? quest->m_Mission.Get() : nullptr;
    }
    Enums::Timing TimingOf(Behaviour* b) override
    {
        Mission* m = AsMission(b);
        // Without a mission the answer is Day, and TypeOf likewise falls back to Checkpoints.
        return m ? m->Timing : Enums::Timing::Day;
    }
    Enums::MissionType TypeOf(Behaviour* b) override
    {
        Mission* m = AsMission(b);
        return m ? m->MissionType : Enums::MissionType::Checkpoints;
    }
    bool IsCompleted(Behaviour* b) override
    {
        Mission* m = AsMission(b);
        return m && m->IsCompleted;
    }
    bool NoRollAccess(Behaviour* b) override
    {
        Mission* m = AsMission(b);
        return m && m->NoRollAccess;
    }
    bool NoPitchAccess(Behaviour* b) override
    {
        Mission* m = AsMission(b);
        return m && m->NoPitchAccess;
    }
    void TurnOffAllObjectives(Behaviour* b) override
    {
        if (Mission* m = AsMission(b))
            m->TurnOffAllObjectives();
    }
    bool MoreToDrop(Behaviour* b) override
    {
        Mission* m = AsMission(b);
        // True while more than one drop is left to count. With RequiredAmount 3, amounts 0 and 1
        // give true and 2 gives false, since the drop still to be counted is the last.
        return m && m->CurrentAmount < m->RequiredAmount - 1;
    }
    void CountDrop(Behaviour* b) override
    {
        if (Mission* m = AsMission(b))
            ++m->CurrentAmount;
    }
    bool HasConstantDrop(Behaviour* b) override
    {
        Mission* m = AsMission(b);
        return m && m->HasConstantDrop;
    }
    void ReadyForNextDrop() override
    {
        if (InteractionManager* im = Interactions())
            im->onceDroped = false;
    }
    void ConstantDropOff() override
    {
        if (InteractionManager* im = Interactions())
            im->SetCurrentConstantDrop_OFF();
    }
    bool HasWaypoint() override { return MissionWaypoint::Existing() != nullptr; }
    GameObject* WaypointObject() override
    {
        MissionWaypoint* wp = MissionWaypoint::Existing();
        return wp ? wp->WaypointObject.Get() : nullptr;
    }
    void SetWayPointIndicator(bool on) override
    {
        if (MissionWaypoint* wp = MissionWaypoint::Existing())
            wp->SetWayPointIndicator(on);
    }
    void FailMission(Behaviour* b) override
    {
        if (Mission* m = AsMission(b))
            m->MissionFailed();
    }
};

MissionRules* FindMissions()
{
    // One instance, built on the first call and kept until the program exits, so the returned
    // pointer stays valid.
    static LiveMissions live;
    return &live;
}
} // namespace

// Installs the finder function and not an object, so nothing is built until it is first called.
void InstallMissionHooks() { MissionRules::Install(&FindMissions); }
} // namespace sky
