/*
 * Turns the player's entry into a single refuel event. OnTriggerEnter filters the collider through
 * IsPlayer, disables the station first, then raises the event directly or from a delayed Invoke.
 * ReEnableTrigger reverses that state and switches the ReActivator object off again.
 */
#include "flight/FuelTriggerControl.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "progress/Screens.h"

namespace sky
{
void FuelTriggerControl::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, TriggerMesh);
    SKY_FIELD(v, ReActivator);
    SKY_FIELD(v, Delay);
    SKY_FIELD(v, Delay_time);
    SKY_FIELD(v, OnTriggerWithPlayer);
    SKY_FIELD(v, BusParkPos);
    SKY_FIELD(v, FuelFillingAnim);
}

namespace
{
// The aircraft's colliders are its root's children; the root carries the "Player" tag.
bool IsPlayer(Collider* other)
{
    if (!other)
        return false;
    if (other->CompareTag("Player"))
        return true;
    Rigidbody* rb = other->attachedRigidbody();
    return rb && rb->CompareTag("Player");
}
} // namespace

void FuelTriggerControl::OnTriggerEnter(Collider* other)
{
    if (!IsPlayer(other))
        return;
    // The collider goes off before the delay starts, so another entry during the wait cannot queue
    // a second event.
    if (Collider* own = GetComponent<Collider>())
        own->SetEnabled(false);
    ScreenFade::TriggerFadeInOutIfAny();
    if (GameObject* mesh = TriggerMesh.Get())
        mesh->SetActive(false);
    // Only the delayed path wakes ReActivator, and it does so after the event has been raised; the
    // direct path leaves that object as it was.
    if (Delay)
        Invoke("TriggerWithPlayer", Delay_time, [this] {
            TriggerWithPlayer();
            if (GameObject* r = ReActivator.Get())
                r->SetActive(true);
        });
    else
        TriggerWithPlayer();
}

void FuelTriggerControl::TriggerWithPlayer() { OnTriggerWithPlayer.Invoke(); }

void FuelTriggerControl::ReEnableTrigger()
{
    if (GameObject* r = ReActivator.Get())
        r->SetActive(false);
    if (Collider* own = GetComponent<Collider>())
        own->SetEnabled(true);
    if (GameObject* mesh = TriggerMesh.Get())
        mesh->SetActive(true);
}
} // namespace sky
