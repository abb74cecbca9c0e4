/*
 * Shows one aircraft model from the catalogue under a showroom anchor. Awake caches the fleet size
 * and the tutorial state, OnEnable starts either a repeating or a single showing, and OnDisable
 * stops it and clears the model. A showing picks an index, removes the old model, loads the new
 * one by its catalogue key and then passes the aircraft's hangar distance to the camera.
 */
#include "menus/MainMenuLiveController.h"

#include "cameras/HandHeldCam.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/PlaneCatalogue.h"

namespace sky
{
namespace
{
constexpr float kShowcaseSeconds = 12;
} // namespace

void MainMenuLiveController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Randomize);
    SKY_FIELD(v, m_StaticMenuObject);
    SKY_FIELD(v, PlaneSelection);
    SKY_FIELD(v, HandHeldCam);
    SKY_FIELD(v, m_StaticPlaneObjectParent);
    SKY_FIELD(v, StartingPlaneIndex);
}

void MainMenuLiveController::Awake()
{
    tutorialIndex = PlayerPrefs::GetInt("UserTutorialDataLength");
    tutorialOver = tutorialIndex > 0;
    PlaneCatalogue* c = PlaneCatalogue::Existing();
    totalPlanes = c ? static_cast<int>(c->m_PlaneTemplates.size()) : 0;
    // This first draw is never displayed, but GetRandomIndex treats it as the index shown last and
    // leaves it out of its first pick.
    randStaticIndex = totalPlanes > 0 ? Random::Range(0, totalPlanes) : 0;
    SetActiveIf(m_StaticMenuObject, true);
}

void MainMenuLiveController::OnEnable()
{
    if (Randomize)
        SKY_INVOKE_REPEATING(InstantiateStaticPlane, 0, kShowcaseSeconds);
    else
        InstantiateStaticPlane();
}

void MainMenuLiveController::OnDisable()
{
    // The string must match the method name given to SKY_INVOKE_REPEATING, or the timer would
    // rebuild the model after it was removed.
    CancelInvoke("InstantiateStaticPlane");
    RemoveModel();
}

void MainMenuLiveController::RemoveModel()
{
    // Hidden at once: it is destroyed only at the frame's end, after this frame is drawn.
    if (GameObject* g = m_CurrentMainMenuPlaneObject.Get())
    {
        g->SetActive(false);
        World::Destroy(g);
    }
    m_CurrentMainMenuPlaneObject.Reset();
    m_Shown.clear();
}

int MainMenuLiveController::GetRandomIndex()
{
    if (totalPlanes < 2)
        return 0;
    // A different index from the one shown last: a draw among the others.
    tempRand = Random::Range(0, totalPlanes - 1);
    // Closes the gap left by the last index. With 5 aircraft and 2 shown last, the draw is 0 to 3:
    // 0 and 1 stay, 2 and 3 become 3 and 4.
    if (tempRand >= randStaticIndex)
        ++tempRand;
    randStaticIndex = tempRand;
    return randStaticIndex;
}

int MainMenuLiveController::ChooseIndex()
{
    PlaneCatalogue* c = PlaneCatalogue::Existing();
    if (!tutorialOver)
        return StartingPlaneIndex;
    if (Randomize)
        return GetRandomIndex();
    if (!c)
        return StartingPlaneIndex;
    std::string stored = c->StoredChoice();
    for (size_t i = 0; i < c->m_Planes.size(); ++i)
        if (c->m_Planes[i].key == stored)
            return static_cast<int>(i);
    return StartingPlaneIndex;
}

void MainMenuLiveController::InstantiateStaticPlane()
{
    PlaneCatalogue* c = PlaneCatalogue::Existing();
    if (!c)
        return;
    // Must come before ChooseIndex, which searches m_Planes for the stored key.
    c->EnsureBuilt();
    int index = ChooseIndex();
    if (index < 0 || index >= static_cast<int>(c->m_Planes.size()))
        index = 0;
    if (c->m_Planes.empty())
        return;
    const PlaneCatalogue::Plane& plane = c->m_Planes[static_cast<size_t>(index)];
    // Removed before the load is checked, so a missing model or anchor leaves the showroom empty
    // and m_Shown blank.
    RemoveModel();
    GameObject* anchor = m_StaticPlaneObjectParent.Get();
    std::shared_ptr<Prefab> model = Resources::Load("StaticPlanes/" + plane.key);
    if (!anchor || !model)
    {
        Debug::LogWarning("main menu: no display model StaticPlanes/" + plane.key + " or no anchor for it");
        return;
    }
    if (GameObject* shown = Instantiate(*model, anchor->transform(), false))
    {
        // Standing on its wheels on the apron, as in the garage.
        shown->transform()->SetLocalPosition({0, plane.data.m_StaticPlane_Y_POS_Offset, 0});
        m_CurrentMainMenuPlaneObject = shown;
        m_Shown = plane.key;
    }
    if (sky::HandHeldCam* cam = HandHeldCam.Get())
        cam->UpdateCameraForPlane(plane.hangarDistance);
}
} // namespace sky
