#pragma once
// The missions as the aircraft, its controls and the cameras see them. The missions sit above
// the aircraft (they listen to its take-off, objectives and crash); what the aircraft needs to
// know of them, or do to them, goes through this interface, which the missions folder
// implements and installs when its types are registered (RegisterMissionsTypes). Every call
// runs at once, as the direct call did. A mission is passed around as the behaviour it is;
// only the missions folder looks inside.
//
// Existing() is null in a program without the missions folder; each query then answers as if
// no mission were there.

#include "engine/core/Behaviour.h"
#include "progress/Enums.h"
#include "progress/Screens.h"

namespace sky
{
class MissionRules : public Installable<MissionRules>
{
public:
    // The mission being set up or flown (the mission manager's current one), or null.
    virtual Behaviour* CurrentMission() = 0;
    // The running quest's working copy of its mission, or null.
    virtual Behaviour* WorkingMission() = 0;

    virtual Enums::Timing TimingOf(Behaviour* mission) = 0;
    virtual Enums::MissionType TypeOf(Behaviour* mission) = 0;
    virtual bool IsCompleted(Behaviour* mission) = 0;
    // The mission's own pitch and roll locks (before take-off).
    virtual bool NoRollAccess(Behaviour* mission) = 0;
    virtual bool NoPitchAccess(Behaviour* mission) = 0;
    virtual void TurnOffAllObjectives(Behaviour* mission) = 0;

    // A drop mission: whether more than one drop is still to go, counting one, and whether the
    // mission drops all the time.
    virtual bool MoreToDrop(Behaviour* mission) = 0;
    virtual void CountDrop(Behaviour* mission) = 0;
    virtual bool HasConstantDrop(Behaviour* mission) = 0;
    // The mission manager's interaction manager, if there are both: ready for the next drop;
    // the constant drop switched off.
    virtual void ReadyForNextDrop() = 0;
    virtual void ConstantDropOff() = 0;

    // The waypoint arrow (MissionWaypoint): whether there is one, its object, and showing it.
    virtual bool HasWaypoint() = 0;
    virtual GameObject* WaypointObject() = 0;
    virtual void SetWayPointIndicator(bool on) = 0;
    // Ends the mission as failed (the out-of-fuel offer declined).
    virtual void FailMission(Behaviour* mission) = 0;

protected:
    ~MissionRules() = default;
};

// The boosters' controller (boosters/BoostersController), installed by RegisterBoostersTypes.
class BoosterHooks : public Installable<BoosterHooks>
{
public:
    // Every booster back to its idle state (Instance(): made if the scene has none).
    virtual void ResetAllBoosters() = 0;
    // A booster's sound on or off (only where a controller exists).
    virtual void SetBoosterSound(Behaviour* booster, bool on) = 0;
    // Whether a booster runs now (its panel shows the draining bar); fuel does not burn then.
    virtual bool IsBoosterActive() = 0;

protected:
    ~BoosterHooks() = default;
};
} // namespace sky
