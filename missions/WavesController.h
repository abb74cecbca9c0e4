#pragma once
// Wing-tip trails that show only above a height: after every frame the trails emit while the
// aircraft flies higher than requiredAltitude and stop below it; a crash stops them for good.
// Lifecycle: a behaviour on an aircraft (beside its AeroplaneController); subscribed to the
// crash while active. The trails are handles on the template.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AeroplaneController;
class ParticleSystem;
class TrailRenderer;

class WavesController : public Behaviour
{
public:
    SKY_COMPONENT(WavesController)
    std::vector<Ref<ParticleSystem>> Waves;
    std::vector<Ref<TrailRenderer>> Lines;
    bool wavesNeeded = false;
    bool wavesActive = true;
    Ref<AeroplaneController> aeroplaneController;
    float requiredAltitude = 50;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void TurnOffTrails();
};
} // namespace sky
