#include "missions/Mission.h"

#include "engine/core/GameObject.h"

namespace sky
{
void Mission::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, missionNumber);
    SKY_FIELD(v, levelID);
    SKY_FIELD(v, name);
    SKY_FIELD(v, Description);
    SKY_FIELD(v, MissionType);
    SKY_FIELD(v, DropType);
    SKY_FIELD(v, Timing);
    SKY_FIELD(v, SpawnPoint);
    SKY_FIELD(v, Reward);
    SKY_FIELD(v, HasConstantDrop);
    SKY_FIELD(v, MultipleOnceDrops);
    SKY_FIELD(v, NoPitchAccess);
    SKY_FIELD(v, NoRollAccess);
    SKY_FIELD(v, MissionObjectives);
    SKY_FIELD(v, CurrentAmount);
    SKY_FIELD(v, RequiredAmount);
}

void Mission::TurnOnAllObjectives()
{
    for (Objective& o : MissionObjectives)
        if (GameObject* g = o.InstantiatedCheckPointObject.Get())
            g->SetActive(true);
}

void Mission::TurnOffAllObjectives()
{
    for (Objective& o : MissionObjectives)
        if (GameObject* g = o.InstantiatedCheckPointObject.Get())
            g->SetActive(false);
}
} // namespace sky
