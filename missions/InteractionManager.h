#pragma once
// Drops, sprays, missiles and pick-ups of the running mission. One Interactable record per
// objective that names an InteractableObject; when the aircraft comes near the current
// objective the cockpit's action button is offered, and a press drops a copy of the
// objective's object 10 m below the aircraft (Drop: every press, DropOnce: once, filmed by
// the mission's drop camera), switches a spray carried under the aircraft on and off
// (ConstantDrop), fires a missile from the aircraft's missile mount (MissileFire), or, for a
// Pick objective, the object to pick up is put at the objective when it becomes current.
//
// The button: the dashboard's action button when the cockpit has one (Dashboard hook), and
// in every case the virtual button "Action" (F or Return, a controller's X, the autopilot),
// which runs the offered action the same way.
//
// Nearness comes from the objective indicator's PlaneNearby / PlaneGoneFar. Where no
// indicator is in the scene, this manager measures the distance to the current objective
// itself each frame and raises the same events, so the rules are the same either way.
//
// Lifecycle: attached by MissionsManager::InitMission, set up with SetupDictionary; destroys
// itself on the restart event. After "Complete" or "Failed" it listens to nothing but the
// status. The objects it creates are scene objects of their own (destroyed by their own
// rules or on restart); the records hold handles to them.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "missions/Mission.h"

namespace sky
{
class AeroplaneController;

struct Interactable
{
    Ref<GameObject> m_Position;
    PrefabRef m_InteractableObject;
    // The template until the objective's first drop, then the object dropped last (empty once
    // that object is gone).
    bool m_DropFromTemplate = true;
    Ref<GameObject> m_ToBeDroppedObject;
    Ref<GameObject> m_ToBePickedObject;
    Enums::InteractableObjectType m_InteractableObjectType = Enums::InteractableObjectType::None;

    Interactable() = default;
    explicit Interactable(const Objective& o)
        : m_Position(o.ObjectiveLocation), m_InteractableObject(o.InteractableObject),
          m_InteractableObjectType(o.InteractableObjectType)
    {
    }
};

class InteractionManager : public Behaviour
{
public:
    SKY_COMPONENT(InteractionManager)

    std::map<int, Interactable> m_InteractableObjectsDict;
    Ref<AeroplaneController> m_PlayerPlane;
    bool onceDroped = false;
    // The template the last drop was made from (empty: none yet). Objectives that share a
    // template share what it made: one spray serves every field.
    std::string m_Interactable;
    int currentActiveInteractableKey = -1;
    // A drop offer was asked for (by nearness or a drop run), whatever the objective.
    bool dropOffered = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    void SetupDictionary(std::vector<Objective>& objectives);
    void SetupInteractable(Objective* objective, int currentAmount, bool isMultiCheckpoints);
    // A copy of `source` 10 m below `position` in its frame, with the source's own rotation; a
    // MissionCollider is added for a drop. Null when there is no source.
    GameObject* InstantiateInteractable(const PrefabRef& source, Transform* position, bool addCollider);
    GameObject* InstantiateInteractable(GameObject* source, Transform* position, bool addCollider);
    void DropLocationNearby();
    void MissileFire();
    void DropInteractable();
    void FireMissile();
    void ToggleConstantDropInteractable(GameObject* gb);
    void ToggleCurrentConstantDrop();
    void SetConstantDropInteractable_OFF(GameObject* gb);
    void SetCurrentConstantDrop_OFF();
    void TurnConstantDrop(bool state);
    void GetPlane(AeroplaneController* ac);
    void OnCheckPointReached(GameObject* gb);
    void MissionStatusChanged(std::string status, int number);
    void MissionRestarted();

    // How many objectives ask for a drop, pick or fire action.
    int InteractiveObjectiveCount() const { return static_cast<int>(m_InteractableObjectsDict.size()); }
    // The action the button runs now, if it is offered.
    bool ActionOffered() const { return static_cast<bool>(m_Offered); }
    // The spray carried under the aircraft, if any.
    GameObject* CurrentConstantDrop();
    // The last object dropped or fired.
    GameObject* LastDropped() const { return m_LastDropped.Get(); }

private:
    void Subscribe(bool on);
    void OfferAction(void (InteractionManager::*action)());
    void HideAction();
    void OnGoneFar();
    void OnGoneFarFromFire();
    void CreateDrop(Interactable& entry, int key);
    void Attach(Interactable& entry);
    void FilmDrop(bool constant);
    void MeasureNearness();
    AeroplaneController* Plane();
    Mission* Running() const;
    Interactable* Entry(int key);

    std::function<void()> m_Offered;
    Ref<GameObject> m_LastDropped;
    bool m_Listening = false;
};
} // namespace sky
