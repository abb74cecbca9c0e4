#pragma once
// The aircraft screen: the aircraft the chosen mission offers, one at a time, with its name,
// its display model in the showroom, browse buttons when there is more than one, and the fly
// button. What the catalogue holds, who owns what and what a mission offers are the
// catalogue's rules (PlaneCatalogue); this screen shows them. An aircraft the player does not
// own yet shows its price in place of the fly button (buying comes with the garage).
//
// Lifecycle: a BehaviourSingleton of the aircraft screen (claimed on creation, so the flow
// finds it while the screen is hidden). It follows the catalogue's OnPlaneChanged while
// active; the display model belongs to the screen and is replaced on each change.

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "menus/PlaneCatalogue.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Text;

class PlaneSelection : public BehaviourSingleton<PlaneSelection>
{
public:
    SKY_COMPONENT(PlaneSelection)

    Ref<GameObject> m_PlaneObjectParent;
    Ref<GameObject> Next_Btn;
    Ref<GameObject> Previous_Btn;
    Ref<GameObject> m_StartGameButton;
    Ref<Text> m_PlaneNameText;
    Ref<Text> m_PlaneCountText;
    // Shown in place of the fly button for an aircraft not owned: its price.
    Ref<GameObject> m_LockedInfo;
    Ref<Text> m_PlanePrice;
    Ref<GameObject> m_CurrentPlaneObject;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The chosen mission's aircraft (LevelSelectionController::RequiredPlanes), the first shown.
    void UpdatePlanesListForMission();
    void NextPlane();
    void PreviousPlane();
    // The fly button: the aircraft shown is chosen and the mission starts with its intro.
    void FlySelected();
    // The stored aircraft is offered by the mission: shown, and true.
    bool isSelectedPlaneOK();
    const std::string& CurrentPlaneName() const { return PlaneCatalogue::currentPlaneName; }

private:
    PlaneCatalogue* Catalogue() const;
    void Show(const PlaneCatalogue::Plane& plane);
};
} // namespace sky
