#pragma once
// The aircraft screen: the aircraft the chosen mission allows, one at a time, with its name
// and a display model, browse buttons when there is more than one, and the fly button. The
// screen hands the chosen template to the screen flow, which places it in the world. Buying
// and unlocking aircraft come with the garage; until then every aircraft of the catalogue
// the mission allows can be flown.
//
// Lifecycle: a behaviour of the aircraft screen; `Instance` is the first one created. The
// catalogue is every template under content/aircraft unless the scene lists its own
// (m_PlaneTemplates). The display model belongs to the screen and is replaced on each change.

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Text;

class PlaneSelection : public BehaviourSingleton<PlaneSelection>
{
public:
    SKY_COMPONENT(PlaneSelection)

    std::vector<PrefabRef> m_PlaneTemplates;
    Ref<GameObject> m_PlaneObjectParent;
    Ref<GameObject> Next_Btn;
    Ref<GameObject> Previous_Btn;
    Ref<GameObject> m_StartGameButton;
    Ref<Text> m_PlaneNameText;
    Ref<Text> m_PlaneCountText;
    std::vector<std::string> m_MissionPlanes;
    Ref<GameObject> m_CurrentPlaneObject;
    int m_CurrentPlaneIndex = 0;
    int m_CorrespondingCurrentPlaneIndex = 0;

    static inline std::string currentPlaneName;
    // Raised with the template name each time another aircraft is shown.
    static inline Event<std::string> OnPlaneChanged;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;

    void UpdatePlanesListForMission();
    void NextPlane();
    void PreviousPlane();
    void SetCurrentPlane(const std::string& name);
    void GetFirstPlane();
    // The stored aircraft ("currentSelectedPlane") is allowed by the mission; if so it is shown.
    bool isSelectedPlaneOK();
    // The template of the aircraft shown, or null when there is none.
    const PrefabRef* SelectedTemplate() const;
    // Template names of the catalogue, in order.
    std::vector<std::string> CatalogueNames() const;

private:
    int CatalogueIndex(const std::string& name) const;
};
} // namespace sky
