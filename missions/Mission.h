#pragma once
// A mission placed in the gameplay scene: designer values and the ordered objectives.
//
// Lifecycle: one Mission behaviour per mission object in the scene, built with the scene and
// destroyed with it (the catalogue entry). While a mission is played the quest also owns a
// working copy: a Mission of the CheckpointMission family made with Build<T>() from the
// catalogue entry, never attached to a scene object, freed with the quest. The working copy
// shares the catalogue entry's objective list (Objectives()), so markers made by the copy
// are visible through both; it carries the run-time counters the rules count with.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "progress/Enums.h"

namespace sky
{
class Camera;

struct Objective
{
    std::string ObjectiveDescription;
    bool ObjectiveIsCompleted = false;
    Ref<GameObject> ObjectiveLocation;
    PrefabRef CheckPointObject;
    Ref<GameObject> InstantiatedCheckPointObject;
    Enums::InteractableObjectType InteractableObjectType = Enums::InteractableObjectType::None;
    PrefabRef InteractableObject;
    Ref<GameObject> CutSceneObject;
    Ref<Camera> DropCam;
    Ref<GameObject> CheckPointAnim;
    float CPAnimLifetime = 0;

    void Visit(FieldVisitor& v);
};

class Mission : public Behaviour
{
public:
    SKY_COMPONENT(Mission)

    std::vector<std::string> RequiredPlanes;
    std::vector<std::string> RequiredPlanesFreeFlow;
    std::string title;
    int missionNumber = 0;
    int levelID = 1;
    std::string AnalyticsLevelID;
    std::string name;
    std::string Description;
    Enums::MissionType MissionType = Enums::MissionType::Checkpoints;
    Enums::DropType DropType = Enums::DropType::None;
    Enums::Timing Timing = Enums::Timing::Day;
    Ref<Transform> SpawnPoint;
    Ref<Transform> StartCamTrans;
    Ref<GameObject> pathObject;
    Ref<Camera> DropCam;
    int Reward = 0;
    float InteractionRange = 800;
    float m_MissionCompleteDelay = 4;
    float m_MissionWaypointYOffset = 200;
    bool IsCompleted = false;
    bool IsFailed = false;
    bool TakeOff = false;
    bool Landing = false;
    bool SpeedTut = false;
    bool HasConstantDrop = false;
    bool MultipleOnceDrops = false;
    bool NoAltitudeWarn = false;
    bool NoPitchAccess = false;
    bool NoRollAccess = false;
    bool NeedCheckpointsCounter = true;
    bool NeedCoinsCounter = false;
    bool HasStartAnim = false;
    Ref<GameObject> StartAnim;
    float StartAnimTime = 0;
    bool HasEndAnim = false;
    Ref<GameObject> EndAnim;
    float EndAnimTime = 0;
    std::vector<Ref<GameObject>> RunWayLights;
    std::vector<Objective> MissionObjectives;
    int CurrentAmount = 0;
    int RequiredAmount = 0;

    // (objective, index, several objectives shown at once)
    static inline Event<Objective*, int, bool> ObjectiveUpdatedCallback;
    static inline Event<Mission*> OnMissionStarted;
    static inline Event<Mission*> OnSingleTaskCompleted;
    static inline Event<Mission*> OnCoinPicked;

    float interactionRange() const { return InteractionRange; }
    void SetInteractionRange(float r) { InteractionRange = r; }

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    // The objective list: the catalogue entry's own, or for a working copy the shared list of
    // the entry it was built from (empty once that entry is gone).
    std::vector<Objective>& Objectives();
    // Objective `index`, or null past the last one.
    Objective* ObjectiveAt(int index);
    // The catalogue entry a working copy was built from (null for catalogue entries).
    Mission* Source() const { return m_Source.Get(); }

    // Working copies: construct, copy the catalogue values, Init, then the kind's own
    // construction settings (which therefore win over what Init set).
    template <class T> static std::unique_ptr<T> Build(Mission& catalogue)
    {
        auto m = std::make_unique<T>();
        m->CopyFrom(catalogue);
        m->Init();
        m->ApplyKindSettings();
        return m;
    }

    virtual void Init() {}
    virtual void MissionSetup(bool /*state*/) {}
    virtual void SingleTaskCompleted() {}
    virtual void SetupNextObjective() {}
    virtual void CheckpointReached(GameObject* /*point*/) {}
    virtual void FirstMissionTutorialCompleted();

    void Complete();
    void MissionFailed();
    void TurnOnAllObjectives();
    // Deactivates every objective's marker; nothing when there are no objectives.
    void TurnOffAllObjectives();
    void TurnOffFirst_n_Objectives(int n);
    // Destroys every objective's marker (end of a mission).
    void DestroyAllObjectives();

    // The kind's own construction settings (run by Build after Init).
    virtual void ApplyKindSettings() {}

private:
    void CopyFrom(Mission& catalogue);
    Ref<Mission> m_Source;
};
} // namespace sky
