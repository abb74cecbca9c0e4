#pragma once
// The demonstration objective cycler: a scene's list of objectives that the follow camera
// points out one after another, with a particle marker moved onto the current one. Each call
// of StartNextObjective moves on (wrapping after the last) and has the camera look at the new
// objective for a few seconds; the aircraft's first take-off starts a look at the current one.
//
// Lifecycle: one per scene (a second one destroys its own object on creation). Start finds the
// follow camera and turns the objectives to face one another; the take-off subscription lives
// while the behaviour is enabled. The objectives are handles: a destroyed one is skipped.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class AutoCam;

struct DemoMission
{
    std::string m_Description;
    int m_CurrentObjective = 0;
    std::vector<Ref<GameObject>> m_Objectives;
    Ref<GameObject> m_particles;
    void Visit(FieldVisitor& v);
};

class CurrentMissionController : public Behaviour
{
public:
    SKY_COMPONENT(CurrentMissionController)

    // Seconds the camera looks at an objective handed to it.
    static constexpr float kDurationOfLook = 5;

    static inline Ref<CurrentMissionController> Instance;
    DemoMission m_CurrentMission;
    Ref<AutoCam> m_autoCam;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The next objective (wrapping to the first after the last): the camera looks at it and
    // the particle marker moves there.
    void StartNextObjective();
    // The camera looks at the current objective (the aircraft's take-off).
    void BeginLookAt();
    // The current objective's object, or null.
    GameObject* CurrentObjective() const;

private:
    void MoveParticles();
};
} // namespace sky
