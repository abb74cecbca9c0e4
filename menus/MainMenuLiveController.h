#pragma once
// The main menu's showcase: an aircraft of the catalogue parked on the showroom's anchor
// behind the menus. Before the first lesson is done it is the trainer (StartingPlaneIndex);
// after that the aircraft the player chose last, or with Randomize a different one of the
// fleet every 12 seconds.
//
// Lifecycle: on the showroom object the menus switch on with their screens; the model is made
// on activation and destroyed on deactivation, and the timer runs only while it is shown.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class HandHeldCam;
class PlaneSelection;

class MainMenuLiveController : public Behaviour
{
public:
    SKY_COMPONENT(MainMenuLiveController)
    bool Randomize = false;
    Ref<GameObject> m_StaticMenuObject;
    Ref<sky::PlaneSelection> PlaneSelection;
    Ref<sky::HandHeldCam> HandHeldCam;
    Ref<GameObject> m_StaticPlaneObjectParent;
    int StartingPlaneIndex = 0;
    Ref<GameObject> m_CurrentMainMenuPlaneObject;
    int totalPlanes = 0;
    int randStaticIndex = 0;
    int tempRand = 0;
    int tutorialIndex = 0;
    bool tutorialOver = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void InstantiateStaticPlane();
    // A catalogue index other than the one shown last (with a single aircraft, that one).
    int GetRandomIndex();
    // The name of the aircraft shown, or empty.
    const std::string& ShownPlane() const { return m_Shown; }

private:
    int ChooseIndex();
    void RemoveModel();
    std::string m_Shown;
};
} // namespace sky
