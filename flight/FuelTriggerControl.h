#pragma once
// A refuel station: a trigger volume that the player's aircraft flies into. On entry it spends
// itself (its collider off, its marker hidden), fades the screen and raises OnTriggerWithPlayer
// (at once, or after Delay_time seconds when Delay is set); the scene binds that to the fuel
// controller's refill. ReEnableTrigger makes it usable again.
//
// Lifecycle: a behaviour on a trigger collider of a mission's scene objects; lives with them.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class FuelTriggerControl : public Behaviour
{
public:
    SKY_COMPONENT(FuelTriggerControl)

    Ref<GameObject> TriggerMesh;
    Ref<GameObject> ReActivator;
    bool Delay = false;
    float Delay_time = 0;
    UIEvent<> OnTriggerWithPlayer;
    Ref<GameObject> BusParkPos;
    Ref<GameObject> FuelFillingAnim;

    void Visit(FieldVisitor& v) override;
    void OnTriggerEnter(Collider* other) override;
    void ReEnableTrigger();

private:
    void TriggerWithPlayer();
};
} // namespace sky
