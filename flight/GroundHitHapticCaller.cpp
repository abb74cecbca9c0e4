/*
 * Filters trigger entries down to an aircraft in flight meeting one of three airport tags, and
 * passes those on as a haptic pulse.
 */
#include "flight/GroundHitHapticCaller.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/Haptics.h"

namespace sky
{
void GroundHitHapticCaller::OnTriggerEnter(Collider* other)
{
    Debug::LogVerbose("GroundHitHapticCaller: trigger entered");
    AeroplaneController* ac = GetComponentInParent<AeroplaneController>();
    // A volume with no controller among its parents uses the current aircraft known to
    // GameController.
    if (!ac)
        if (GameController* gc = GameController::Instance.Get())
            ac = gc->aeroplaneController.Get();
    // Requiring flight keeps contacts before the first take-off silent.
    if (ac && ac->m_HasTakenFlight && other &&
        (other->CompareTag("Airport") || other->CompareTag("AirportParking") || other->CompareTag("AirportLoading")))
        Haptics::HeavyImpact();
    Debug::LogVerbose("GroundHitHapticCaller: trigger handled");
}
} // namespace sky
