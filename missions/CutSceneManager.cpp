/*
 * Plays one intro between a mission's set-up and its flight. SetCutScene raises the start event
 * and calls InitMission; AssignPath, subscribed to OnMissionSetupDone, picks one of three
 * coroutines, which share one name so that Skip can stop whichever is active. The routines, Skip
 * and the case with nothing to play all finish in CutSceneEnded, which puts the objects back and
 * raises OnCutSceneEnded. m_Running spans the intro, blocks a second start and enables the tour
 * camera in LateUpdate.
 */
#include "missions/CutSceneManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdOnNoTouch.h"
#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky
{
void CutSceneManager::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, CutSceneCamera);
    SKY_FIELD(v, CutSceneCam);
    SKY_FIELD(v, MainGameCamera);
    SKY_FIELD(v, FadeIn);
    SKY_FIELD(v, CutSceneCanvas);
    SKY_FIELD(v, CutSceneBorder);
    SKY_FIELD(v, titleText);
    SKY_FIELD(v, descriptionText);
    SKY_FIELD(v, objectiveText);
    SKY_FIELD(v, descriptionParent);
    SKY_FIELD(v, m_TourTimePerObjective);
    SKY_FIELD(v, m_PathSpeed);
    SKY_FIELD(v, m_PlayerAircraft);
}

void CutSceneManager::OnEnable() { MissionsManager::OnMissionSetupDone.Add(this, &CutSceneManager::AssignPath); }
void CutSceneManager::OnDisable() { MissionsManager::OnMissionSetupDone.Remove(this, &CutSceneManager::AssignPath); }

Mission* CutSceneManager::WorkingMission() const
{
    Quest* q = Quest::Existing();
    return q ? q->m_Mission.Get() : nullptr;
}

void CutSceneManager::SetCutScene()
{
    OnCutSceneStarting.Invoke();
    MissionsManager::Instance()->InitMission();
}

void CutSceneManager::SetTextAndAnimate(const std::string& text)
{
    if (Image* panel = descriptionParent.Get())
        panel->SetFillAmount(0);
    if (Text* t = descriptionText.Get())
        t->SetText(text);
}

void CutSceneManager::ShowObjectiveText(int index, int count)
{
    // Index 1 of 4 reads "2 / 4" followed by the description; without an objective the text is
    // cleared.
    Mission* m = WorkingMission();
    Objective* o = m ? m->ObjectiveAt(index) : nullptr;
    if (Text* t = objectiveText.Get())
        t->SetText(o ? std::to_string(index + 1) + " / " + std::to_string(count) + "   " +
                           Texts::Get(o->ObjectiveDescription)
                     : std::string());
}

void CutSceneManager::TurnAllObjectiveObjects(bool state)
{
    Mission* m = WorkingMission();
    if (!m)
        return;
    for (Objective& o : m->Objectives())
    {
        SetActiveIf(o.InstantiatedCheckPointObject, state);
        SetActiveIf(o.CutSceneObject, state);
    }
}

void CutSceneManager::AssignPath()
{
    Mission* m = WorkingMission();
    // A restart or a second set-up while an intro runs starts nothing new.
    if (m_Running)
        return;
    // m_SkipNextIntro serves for one set-up and is cleared here. CutSceneEnded is still called,
    // since the flow waits for its event.
    if (!m || m_SkipNextIntro || (!m->pathObject && m->Objectives().empty() && !m->HasStartAnim))
    {
        m_SkipNextIntro = false;
        CutSceneEnded();
        return;
    }
    m_Running = true;
    SetActiveIf(CutSceneCanvas, true);
    SetActiveIf(CutSceneBorder, true);
    StaticVariables::CutSceneActive = true;
    if (Text* t = titleText.Get())
        t->SetText(Texts::Get(m->title.empty() ? m->name : m->title));
    SetTextAndAnimate(Texts::Get(m->Description));
    ShowObjectiveText(-1, 0);
    // A path takes precedence over a start animation, and that over the tour, which is therefore
    // reached only with at least one objective.
    if (m->pathObject)
        StartCoroutine("IntroRoutine", PathRoutine());
    else if (m->HasStartAnim)
        StartCoroutine("IntroRoutine", StartAnimRoutine());
    else
        StartCoroutine("IntroRoutine", TourRoutine());
}

Routine CutSceneManager::StartAnimRoutine()
{
    Mission* m = WorkingMission();
    TurnAllObjectiveObjects(true);
    if (m)
        SetActiveIf(m->StartAnim, true);
    co_await WaitForSeconds{m ? m->StartAnimTime : 0.0f};
    SetActiveIf(FadeIn, true);
    co_await WaitForSeconds{1};
    TurnAllObjectiveObjects(false);
    CutSceneEnded();
}

void CutSceneManager::AimAt(int i)
{
    Mission* m = WorkingMission();
    Objective* o = m ? m->ObjectiveAt(i) : nullptr;
    GameObject* target = o ? o->InstantiatedCheckPointObject.Get() : nullptr;
    // An objective without a marker is aimed at by its location; with neither, m_Aimed is null and
    // the camera stays where it is.
    if (!target && o)
        target = o->ObjectiveLocation.Get();
    m_Aimed = target;
    m_DriftAngle = 0;
    // Places the camera now, so the new objective is not shown from the old viewpoint until the
    // next update.
    LateUpdate();
}

void CutSceneManager::LateUpdate()
{
    // The tour camera circles slowly round the objective it shows, from behind and above, so
    // the player sees the ring the way it will be flown.
    GameObject* cam = MainGameCamera.Get();
    if (!m_Running || !cam || !cam->activeInHierarchy() || !m_Aimed || !Object::Resolve(m_Aimed->Id()))
        return;
    // At 2.5 degrees a second, the default 9 seconds swing the camera 22.5 degrees, from -20 to
    // 2.5 about the line behind the objective.
    m_DriftAngle += Time::deltaTime() * 2.5f;
    Transform* t = m_Aimed->transform();
    Vector3 back = t->forward() * -1.0f;
    back.y = 0;
    // An objective facing straight up or down leaves no horizontal direction to normalise, so a
    // fixed one is used.
    if (back.SqrMagnitude() < 1e-4f)
        back = Vector3(0, 0, -1);
    back = Quaternion::Euler(0, m_DriftAngle - 20, 0) * back.Normalized();
    Vector3 at = t->position() + back * 70.0f + Vector3(0, 22, 0);
    cam->transform()->SetPosition(at);
    cam->transform()->LookAt(t->position());
}

Routine CutSceneManager::TourRoutine()
{
    Mission* m = WorkingMission();
    int count = m ? static_cast<int>(m->Objectives().size()) : 0;
    // All markers start visible; each turn of the loop then hides the one before, so those still
    // to come stay in view. Three objectives at 9 seconds take 27.
    TurnAllObjectiveObjects(true);
    SetActiveIf(CutSceneCanvas, true);
    SetActiveIf(CutSceneBorder, true);
    StaticVariables::CutSceneActive = true;
    for (int i = 0; i < count; ++i)
    {
        // The mission is looked up again after each wait, since it may have gone in the meantime.
        Mission* wm = WorkingMission();
        if (!wm)
            break;
        if (i > 0)
            if (Objective* prev = wm->ObjectiveAt(i - 1))
                SetActiveIf(prev->InstantiatedCheckPointObject, false);
        if (Objective* o = wm->ObjectiveAt(i))
            SetActiveIf(o->InstantiatedCheckPointObject, true);
        SetActiveIf(CutSceneCanvas, true);
        // The camera must be active before AimAt, because LateUpdate returns early for an inactive
        // one.
        SetActiveIf(MainGameCamera, true);
        ShowObjectiveText(i, count);
        AimAt(i);
        co_await WaitForSeconds{m_TourTimePerObjective};
    }
    SetActiveIf(FadeIn, true);
    SetActiveIf(MainGameCamera, false);
    SetActiveIf(CutSceneBorder, false);
    StaticVariables::CutSceneActive = false;
    if (AdOnNoTouch* ad = AdOnNoTouch::Existing())
        ad->ResetTouchTimer();
    // This also hides each CutSceneObject, which CutSceneEnded leaves alone. It has to come first:
    // CutSceneEnded switches the markers back on for the types that keep them, and the reverse
    // order would hide them again.
    TurnAllObjectiveObjects(false);
    CutSceneEnded();
}

Routine CutSceneManager::PathRoutine()
{
    Mission* m = WorkingMission();
    GameObject* path = m ? m->pathObject.Get() : nullptr;
    GameObject* cam = CutSceneCamera.Get();
    // Without a path or a camera the intro ends at once, so the mission is not left waiting for
    // OnCutSceneEnded.
    if (!path || !cam)
    {
        CutSceneEnded();
        co_return;
    }
    path->SetActive(true);
    Transform* p = path->transform();
    if (p->childCount() > 0)
    {
        Transform* first = p->GetChild(0);
        cam->transform()->SetPositionAndRotation(first->position(), first->rotation());
    }
    if (GameObject* still = CutSceneCam.Get())
        if (Transform* at = m->StartCamTrans.Get())
            still->transform()->SetPositionAndRotation(at->position(), at->rotation());
    cam->SetActive(true);
    // The camera moves from waypoint to waypoint at a steady speed, turning to each one's
    // rotation; reaching waypoint n shows objective n's text (the mission's for the first).
    for (int n = 1; n < p->childCount(); ++n)
    {
        Transform* from = p->GetChild(n - 1);
        Transform* to = p->GetChild(n);
        if (!from || !to)
            break;
        float length = Vector3::Distance(from->position(), to->position());
        // The time follows from the distance: 200 units at speed 40 take 5 seconds. The floor of 1
        // keeps a zero or negative speed from spoiling the division.
        float duration = length / std::max(m_PathSpeed, 1.0f);
        // On each leg k starts at 0 and stays below 1; the next leg's first step then sets the
        // camera exactly on the waypoint. Coincident waypoints have duration 0 and pass without a
        // frame.
        for (float t = 0; t < duration; t += Time::deltaTime())
        {
            float k = duration > 0 ? t / duration : 1;
            cam->transform()->SetPositionAndRotation(Vector3::Lerp(from->position(), to->position(), k),
                                                     Quaternion::Slerp(from->rotation(), to->rotation(), k));
            co_await NextFrame{};
        }
        OnWaypointChanged(n);
    }
    CutSceneEnded();
}

void CutSceneManager::OnWaypointChanged(int n)
{
    // A waypoint with no objective of that index leaves the last text standing.
    Mission* m = WorkingMission();
    if (!m)
        return;
    if (n == 0)
        SetTextAndAnimate(Texts::Get(m->Description));
    else if (Objective* o = m->ObjectiveAt(n))
        SetTextAndAnimate(Texts::Get(o->ObjectiveDescription));
}

void CutSceneManager::Skip()
{
    if (!m_Running)
        return;
    StopCoroutine("IntroRoutine");
    SetActiveIf(FadeIn, true);
    TurnAllObjectiveObjects(false);
    CutSceneEnded();
}

void CutSceneManager::CutSceneEnded()
{
    Mission* m = WorkingMission();
    if (m && m->HasStartAnim)
        SetActiveIf(m->StartAnim, false);
    SetActiveIf(MainGameCamera, false);
    m_ShownOnce = true;
    StopCoroutine("IntroRoutine");
    // Cleared before OnCutSceneEnded is raised, so that a listener can start another intro;
    // AssignPath would refuse it otherwise.
    m_Running = false;
    m_Aimed = nullptr;
    if (m)
    {
        bool keep = m->MissionType == Enums::MissionType::MultipleCheckpoints ||
                    m->MissionType == Enums::MissionType::BonusCoins ||
                    m->MissionType == Enums::MissionType::FireRescue;
        // Hiding is not final: CheckpointMission::SetupNextObjective activates the current marker
        // again.
        for (Objective& o : m->Objectives())
            SetActiveIf(o.InstantiatedCheckPointObject, keep);
        if (GameObject* path = m->pathObject.Get())
            path->SetActive(false);
    }
    SetActiveIf(CutSceneCamera, false);
    SetActiveIf(CutSceneCanvas, false);
    SetActiveIf(CutSceneBorder, false);
    StaticVariables::CutSceneActive = false;
    if (AdOnNoTouch* ad = AdOnNoTouch::Existing())
        ad->ResetTouchTimer();
    // Listeners can still read RestartedFromGamePlay, which is cleared only after they have run.
    OnCutSceneEnded.Invoke();
    StaticVariables::RestartedFromGamePlay = false;
}
} // namespace sky
