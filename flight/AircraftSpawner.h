#pragma once
// Puts the player's aircraft into a development scene: instantiates an aircraft template at
// this object's position and rotation when the scene wakes. Stands in for the screen flow,
// which places the chosen aircraft at the mission's spawn point.
// Lifecycle: a behaviour on a spawn-point object; spawns once, in Awake. A scenario run names
// another template through TemplateOverride before the scene loads.
//
// StandOnWheels is for whatever places an aircraft on the ground (this spawner, the screen
// flow): a spawn point is one height for every aircraft, and one with longer legs than the
// trainer's would start with its wheels inside the runway, where they cannot feel it, and sit
// on its belly.

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AircraftSpawner : public Behaviour
{
public:
    SKY_COMPONENT(AircraftSpawner)
    PrefabRef aircraft{"aircraft/ZI80"};
    Ref<GameObject> spawned;

    // When not empty, used instead of `aircraft` (scenario runs).
    static inline std::string TemplateOverride;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    // Raises an aircraft just placed on the ground until no wheel starts inside it (an
    // aircraft whose wheels are clear already stays where it is).
    static void StandOnWheels(GameObject* aircraft);
};
} // namespace sky
