#include "menus/PlaneSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelectionController.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
const char* const kHelicopter = "S92 Helicopter Ambulance";
} // namespace

void PlaneSelection::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_PlaneTemplates);
    SKY_FIELD(v, m_PlaneObjectParent);
    SKY_FIELD(v, Next_Btn);
    SKY_FIELD(v, Previous_Btn);
    SKY_FIELD(v, m_StartGameButton);
    SKY_FIELD(v, m_PlaneNameText);
    SKY_FIELD(v, m_PlaneCountText);
}

void PlaneSelection::Awake()
{
    ClaimInstance();
    if (m_PlaneTemplates.empty())
        for (const std::string& name : Content::TemplateNames("aircraft"))
            m_PlaneTemplates.emplace_back("aircraft/" + name);
}

void PlaneSelection::OnDisable()
{
    if (GameObject* model = m_CurrentPlaneObject.Get())
        World::Destroy(model);
    m_CurrentPlaneObject.Reset();
}

std::vector<std::string> PlaneSelection::CatalogueNames() const
{
    std::vector<std::string> out;
    for (const PrefabRef& t : m_PlaneTemplates)
    {
        const std::string& p = t.Path();
        out.push_back(p.substr(p.find_last_of('/') + 1));
    }
    return out;
}

int PlaneSelection::CatalogueIndex(const std::string& name) const
{
    std::vector<std::string> names = CatalogueNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void PlaneSelection::UpdatePlanesListForMission()
{
    m_MissionPlanes.clear();
    const std::vector<std::string>& required = LevelSelectionController::RequiredPlanes;
    if (required.empty())
    {
        for (const std::string& n : CatalogueNames())
            if (n != kHelicopter)
                m_MissionPlanes.push_back(n);
    }
    else
        for (const std::string& n : required)
        {
            if (CatalogueIndex(n) >= 0)
                m_MissionPlanes.push_back(n);
            else
                Debug::LogWarning("aircraft screen: the mission allows \"" + n +
                                  "\", which is not in content/aircraft");
        }
    bool several = m_MissionPlanes.size() > 1;
    SetActiveIf(Next_Btn, several);
    SetActiveIf(Previous_Btn, several);
    GetFirstPlane();
}

void PlaneSelection::GetFirstPlane()
{
    if (m_MissionPlanes.empty())
    {
        SetActiveIf(m_StartGameButton, false);
        if (Text* t = m_PlaneNameText.Get())
            t->SetText(Texts::Get("Plane.NoneAllowed"));
        return;
    }
    m_CurrentPlaneIndex = std::clamp(m_CurrentPlaneIndex, 0, static_cast<int>(m_MissionPlanes.size()) - 1);
    SetCurrentPlane(m_MissionPlanes[static_cast<size_t>(m_CurrentPlaneIndex)]);
}

void PlaneSelection::NextPlane()
{
    if (m_MissionPlanes.empty())
        return;
    m_CurrentPlaneIndex = (m_CurrentPlaneIndex + 1) % static_cast<int>(m_MissionPlanes.size());
    SetCurrentPlane(m_MissionPlanes[static_cast<size_t>(m_CurrentPlaneIndex)]);
}

void PlaneSelection::PreviousPlane()
{
    if (m_MissionPlanes.empty())
        return;
    if (--m_CurrentPlaneIndex < 0)
        m_CurrentPlaneIndex = static_cast<int>(m_MissionPlanes.size()) - 1;
    SetCurrentPlane(m_MissionPlanes[static_cast<size_t>(m_CurrentPlaneIndex)]);
}

void PlaneSelection::SetCurrentPlane(const std::string& name)
{
    if (GameObject* model = m_CurrentPlaneObject.Get())
        World::Destroy(model);
    m_CurrentPlaneObject.Reset();
    int index = CatalogueIndex(name);
    if (index < 0)
        return;
    m_CorrespondingCurrentPlaneIndex = index;
    currentPlaneName = name;
    OnPlaneChanged.Invoke(name);
    SetActiveIf(m_StartGameButton, true);
    if (Text* t = m_PlaneNameText.Get())
        t->SetText(Texts::Has("Plane." + name) ? Texts::Get("Plane." + name) : name);
    if (Text* t = m_PlaneCountText.Get())
    {
        auto at = std::find(m_MissionPlanes.begin(), m_MissionPlanes.end(), name);
        int shown = at == m_MissionPlanes.end() ? 1 : static_cast<int>(at - m_MissionPlanes.begin()) + 1;
        t->SetText(std::to_string(shown) + " / " + std::to_string(std::max<size_t>(1, m_MissionPlanes.size())));
    }
    GameObject* anchor = m_PlaneObjectParent.Get();
    if (!anchor)
        return;
    // A display model only: the flying aircraft is made by the screen flow at the spawn point.
    if (std::shared_ptr<Prefab> model = Resources::Load("StaticPlanes/" + name))
        m_CurrentPlaneObject = Instantiate(*model, anchor->transform(), false);
}

bool PlaneSelection::isSelectedPlaneOK()
{
    std::string stored = PlayerPrefs::GetString(StaticVariables::CurrentSelectedPlane, "ZI80");
    if (std::find(m_MissionPlanes.begin(), m_MissionPlanes.end(), stored) == m_MissionPlanes.end())
        return false;
    m_CurrentPlaneIndex =
        static_cast<int>(std::find(m_MissionPlanes.begin(), m_MissionPlanes.end(), stored) - m_MissionPlanes.begin());
    SetCurrentPlane(stored);
    return true;
}

const PrefabRef* PlaneSelection::SelectedTemplate() const
{
    if (m_MissionPlanes.empty())
        return nullptr;
    int index = CatalogueIndex(currentPlaneName);
    if (index < 0 ||
        std::find(m_MissionPlanes.begin(), m_MissionPlanes.end(), currentPlaneName) == m_MissionPlanes.end())
        return nullptr;
    return &m_PlaneTemplates[static_cast<size_t>(index)];
}
} // namespace sky
