#pragma once
// The colours of a wing-smoke effect: on activation the smoke takes the next colour of
// StartColors at once, and another every 3 s while it is on (each entry is the particles'
// start colour, and the colour of the ribbons trailing beside them, wingSmokeTrails).
// Lifecycle: a behaviour on a wing-smoke object of the aircraft template; its timer runs while
// the object is active.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace sky
{
class ParticleSystem;
class TrailRenderer;

class WingSmokeControl : public Behaviour
{
public:
    SKY_COMPONENT(WingSmokeControl)
    std::vector<Ref<ParticleSystem>> wingSmokePSs;
    std::vector<Ref<TrailRenderer>> wingSmokeTrails;
    std::vector<Color> StartColors;
    int colorIndex = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override { colorIndex = 0; }
    void OnEnable() override;
    void OnDisable() override;
    void ChangeColor();
};
} // namespace sky
