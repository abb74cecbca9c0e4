/*
 * Steps one index, m_CurrentObjective, through a list of scene objects and keeps the follow camera
 * and the particles on the object it names. Start puts the index in range, gives the camera its
 * first target and places the particles; the look itself waits for the take-off event.
 * StartNextObjective then advances the index and repeats both updates. The camera, the particles
 * and single objectives may be null, and the step that needs them is then left out.
 */
#include "missions/CurrentMissionController.h"

#include "cameras/AutoCam.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void DemoMission::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Description);
    SKY_FIELD(v, m_CurrentObjective);
    SKY_FIELD(v, m_Objectives);
    SKY_FIELD(v, m_particles);
}

void CurrentMissionController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_CurrentMission);
    SKY_FIELD(v, m_autoCam);
}

void CurrentMissionController::Awake()
{
    if (Instance && Instance.Get() != this)
    {
        Destroy(gameObject());
        return;
    }
    Instance = this;
}

void CurrentMissionController::OnDestroy()
{
    // A duplicate destroyed by Awake also comes through here and must not clear the first
    // controller's Instance.
    if (Instance.Get() == this)
        Instance.Reset();
}

void CurrentMissionController::OnEnable()
{
    AeroplaneController::OnPlaneHasTakenFlight.Add(this, &CurrentMissionController::BeginLookAt);
}

void CurrentMissionController::OnDisable()
{
    AeroplaneController::OnPlaneHasTakenFlight.Remove(this, &CurrentMissionController::BeginLookAt);
}

void CurrentMissionController::Start()
{
    if (!m_autoCam)
        m_autoCam = FindObjectOfType<AutoCam>();
    // Each objective from the second on faces the one before it, level.
    std::vector<Ref<GameObject>>& objectives = m_CurrentMission.m_Objectives;
    for (size_t i = 1; i < objectives.size(); ++i)
    {
        GameObject* here = objectives[i].Get();
        GameObject* before = objectives[i - 1].Get();
        if (!here || !before)
            continue;
        Vector3 at = here->transform()->position();
        Vector3 previous = before->transform()->position();
        // The target takes this objective's own height, which keeps the turn level: at (0, 50,
        // 100) with the previous one at (0, 20, 0), it looks at (0, 50, 0). Objectives within
        // 0.001 units of each other in plan give no direction, so the rotation stays.
        if ((Vector3(previous.x, at.y, previous.z) - at).SqrMagnitude() > 1e-6f)
            here->transform()->LookAt(Vector3(previous.x, at.y, previous.z));
    }
    // An index out of range falls back to 0; with an empty list that still gives no object, as
    // CurrentObjective checks the bounds.
    int count = static_cast<int>(objectives.size());
    if (m_CurrentMission.m_CurrentObjective < 0 || m_CurrentMission.m_CurrentObjective >= count)
        m_CurrentMission.m_CurrentObjective = 0;
    if (AutoCam* cam = m_autoCam.Get())
        if (GameObject* current = CurrentObjective())
            cam->m_CurrentObjective = current->transform();
    // This comes after the turning and the index check, because it copies the current objective's
    // position and rotation.
    MoveParticles();
}

GameObject* CurrentMissionController::CurrentObjective() const
{
    const std::vector<Ref<GameObject>>& objectives = m_CurrentMission.m_Objectives;
    int i = m_CurrentMission.m_CurrentObjective;
    return i >= 0 && i < static_cast<int>(objectives.size()) ? objectives[static_cast<size_t>(i)].Get() : nullptr;
}

void CurrentMissionController::StartNextObjective()
{
    // An empty list returns early because a remainder by 0 is undefined. With 3 objectives, index
    // 2 becomes 3 % 3 = 0.
    int count = static_cast<int>(m_CurrentMission.m_Objectives.size());
    if (count == 0)
        return;
    m_CurrentMission.m_CurrentObjective = (m_CurrentMission.m_CurrentObjective + 1) % count;
    if (AutoCam* cam = m_autoCam.Get())
        if (GameObject* current = CurrentObjective())
            cam->AssignObjective(current->transform(), kDurationOfLook);
    MoveParticles();
}

void CurrentMissionController::BeginLookAt()
{
    if (AutoCam* cam = m_autoCam.Get())
        cam->StartLookingAtTarget();
}

void CurrentMissionController::MoveParticles()
{
    GameObject* particles = m_CurrentMission.m_particles.Get();
    GameObject* current = CurrentObjective();
    if (particles && current)
        particles->transform()->SetPositionAndRotation(current->transform()->position(),
                                                       current->transform()->rotation());
}
} // namespace sky
