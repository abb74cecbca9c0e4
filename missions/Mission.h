#pragma once
// A mission placed in the gameplay scene: designer values and the ordered objectives.
//
// Lifecycle: one Mission behaviour per mission object in the scene, built with the scene and
// destroyed with it. The quest keeps a working copy (Quest::m_Mission) while the mission is
// played. Only the fields the flight subsystem reads are here so far; the missions work adds
// the rest in the same shape.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "missions/Enums.h"

namespace sky
{
struct Objective
{
    std::string ObjectiveDescription;
    bool ObjectiveIsCompleted = false;
    Ref<GameObject> ObjectiveLocation;
    Ref<GameObject> InstantiatedCheckPointObject;
    Enums::InteractableObjectType InteractableObjectType = Enums::InteractableObjectType::None;

    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, ObjectiveDescription);
        SKY_FIELD(v, ObjectiveIsCompleted);
        SKY_FIELD(v, ObjectiveLocation);
        SKY_FIELD(v, InteractableObjectType);
    }
};

class Mission : public Behaviour
{
public:
    SKY_COMPONENT(Mission)

    int missionNumber = 0;
    int levelID = 1;
    std::string name;
    std::string Description;
    Enums::MissionType MissionType = Enums::MissionType::Checkpoints;
    Enums::DropType DropType = Enums::DropType::None;
    Enums::Timing Timing = Enums::Timing::Day;
    Ref<Transform> SpawnPoint;
    int Reward = 0;
    bool IsCompleted = false;
    bool IsFailed = false;
    bool HasConstantDrop = false;
    bool MultipleOnceDrops = false;
    bool NoPitchAccess = false;
    bool NoRollAccess = false;
    std::vector<Objective> MissionObjectives;
    int CurrentAmount = 0;
    int RequiredAmount = 0;

    static inline Event<Mission*> OnMissionStarted;

    void Visit(FieldVisitor& v) override;

    void TurnOnAllObjectives();
    // Deactivates every objective's marker; nothing when there are no objectives.
    void TurnOffAllObjectives();
};
} // namespace sky
