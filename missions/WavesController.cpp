/*
 * Switches an aircraft's trails by altitude and turns them off at a crash. LateUpdate compares the
 * wanted state with wavesActive, the state last applied, and touches the trails only when they
 * differ. At the default 50, an altitude of exactly 50 counts as too low.
 */
#include "missions/WavesController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void WavesController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Waves);
    SKY_FIELD(v, Lines);
    SKY_FIELD(v, wavesActive);
    SKY_FIELD(v, requiredAltitude);
}

void WavesController::OnEnable()
{
    aeroplaneController = GetComponent<AeroplaneController>();
    AeroplaneController::Crashed.Add(this, &WavesController::TurnOffTrails);
}

void WavesController::OnDisable() { AeroplaneController::Crashed.Remove(this, &WavesController::TurnOffTrails); }

void WavesController::Start() { aeroplaneController = GetComponent<AeroplaneController>(); }

void WavesController::LateUpdate()
{
    AeroplaneController* ac = aeroplaneController.Get();
    if (!ac)
        return;
    wavesNeeded = ac->Altitude > requiredAltitude;
    if (wavesNeeded == wavesActive)
        return;
    for (const Ref<TrailRenderer>& line : Lines)
        if (TrailRenderer* t = line.Get())
            t->emitting = wavesNeeded;
    wavesActive = wavesNeeded;
}

// Disables the renderers instead of clearing emitting, because LateUpdate may set emitting again
// when the altitude next crosses the limit.
void WavesController::TurnOffTrails()
{
    for (const Ref<TrailRenderer>& line : Lines)
        if (TrailRenderer* t = line.Get())
            t->SetEnabled(false);
}
} // namespace sky
