#include "menus/PlaneSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelectionController.h"
#include "missions/CutSceneManager.h"

namespace sky
{
void PlaneSelection::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_PlaneObjectParent);
    SKY_FIELD(v, Next_Btn);
    SKY_FIELD(v, Previous_Btn);
    SKY_FIELD(v, m_StartGameButton);
    SKY_FIELD(v, m_PlaneNameText);
    SKY_FIELD(v, m_PlaneCountText);
    SKY_FIELD(v, m_LockedInfo);
    SKY_FIELD(v, m_PlanePrice);
}

void PlaneSelection::Awake() { ClaimInstance(); }

void PlaneSelection::OnEnable()
{
    PlaneCatalogue::OnPlaneChanged.Add(this, &PlaneSelection::Show);
    if (PlaneCatalogue* c = Catalogue())
        if (const PlaneCatalogue::Plane* p = c->CurrentPlane())
            Show(*p);
}

void PlaneSelection::OnDisable()
{
    PlaneCatalogue::OnPlaneChanged.Remove(this, &PlaneSelection::Show);
    if (GameObject* model = m_CurrentPlaneObject.Get())
        World::Destroy(model);
    m_CurrentPlaneObject.Reset();
}

PlaneCatalogue* PlaneSelection::Catalogue() const { return PlaneCatalogue::Existing(); }

void PlaneSelection::UpdatePlanesListForMission()
{
    PlaneCatalogue* c = Catalogue();
    if (!c)
    {
        Debug::LogWarning("aircraft screen: the scene has no aircraft catalogue");
        return;
    }
    c->UpdatePlanesListForMission(LevelSelectionController::RequiredPlanes);
    bool several = c->m_MissionPlanes.size() > 1;
    SetActiveIf(Next_Btn, several);
    SetActiveIf(Previous_Btn, several);
    if (c->m_MissionPlanes.empty())
    {
        SetActiveIf(m_StartGameButton, false);
        SetActiveIf(m_LockedInfo, false);
        if (Text* t = m_PlaneNameText.Get())
            t->SetText(Texts::Get("Plane.NoneAllowed"));
    }
}

void PlaneSelection::NextPlane()
{
    if (PlaneCatalogue* c = Catalogue())
        c->NextPlane();
}

void PlaneSelection::PreviousPlane()
{
    if (PlaneCatalogue* c = Catalogue())
        c->PreviousPlane();
}

bool PlaneSelection::isSelectedPlaneOK()
{
    PlaneCatalogue* c = Catalogue();
    return c && c->isSelectedPlaneOK();
}

void PlaneSelection::Show(const PlaneCatalogue::Plane& plane)
{
    PlaneCatalogue* c = Catalogue();
    bool flyable = c && c->CanFly(plane.key);
    SetActiveIf(m_StartGameButton, flyable);
    SetActiveIf(m_LockedInfo, !flyable);
    if (Text* t = m_PlanePrice.Get())
        t->SetText(c ? std::to_string(c->OfferFor(plane.key).price) : std::string());
    if (Text* t = m_PlaneNameText.Get())
        t->SetText(plane.displayName.empty() ? plane.key : plane.displayName);
    if (Text* t = m_PlaneCountText.Get())
    {
        const std::vector<std::string>& list = c ? c->m_MissionPlanes : std::vector<std::string>{};
        auto at = std::find(list.begin(), list.end(), plane.key);
        int shown = at == list.end() ? 1 : static_cast<int>(at - list.begin()) + 1;
        t->SetText(std::to_string(shown) + " / " + std::to_string(std::max<size_t>(1, list.size())));
    }
    if (GameObject* model = m_CurrentPlaneObject.Get())
        World::Destroy(model);
    m_CurrentPlaneObject.Reset();
    GameObject* anchor = m_PlaneObjectParent.Get();
    if (!anchor || !gameObject()->activeInHierarchy())
        return;
    // A display model only: the flying aircraft is made by the screen flow at the spawn point.
    if (std::shared_ptr<Prefab> model = Resources::Load("StaticPlanes/" + plane.key))
        if (GameObject* shown = Instantiate(*model, anchor->transform(), false))
        {
            shown->transform()->SetLocalPosition({0, plane.data.m_StaticPlane_Y_POS_Offset, 0});
            m_CurrentPlaneObject = shown;
        }
}

void PlaneSelection::FlySelected()
{
    PlaneCatalogue* c = Catalogue();
    if (!c || !c->SelectPlane(PlaneCatalogue::currentPlaneName))
    {
        Debug::LogWarning("aircraft screen: \"" + PlaneCatalogue::currentPlaneName + "\" cannot fly this mission");
        return;
    }
    CutSceneManager::Instance()->SetCutScene();
}
} // namespace sky
