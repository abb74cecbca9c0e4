#pragma once
// Engine failure of the emergency-landing missions: after the mission's trigger the engine
// dies (propellers stop, fire, the body shakes, failure sounds, dashboard warning).
// Lifecycle: on aircraft templates used by those missions. Running -> failed, once per flight.
// The failure sounds are the audio sources on the objects in AllSFX: switched on, the objects
// and their sources are enabled and unmuted (a looping source that plays on awake starts).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class CameraNoise;
class AeroplaneController;

class EngineBlownController : public Behaviour
{
public:
    SKY_COMPONENT(EngineBlownController)
    float initialWait = 2;
    Ref<Transform> TurbulanceParent;
    Ref<CameraNoise> PlaneTurbulance;
    Ref<GameObject> Trails;
    Ref<GameObject> Lights;
    std::vector<Ref<GameObject>> AllFans;
    Ref<GameObject> FireParticles;
    std::vector<Ref<GameObject>> AllSFX;
    bool EngineBlown = false;
    Ref<AeroplaneController> m_AeroplaneController;

    void Visit(FieldVisitor& v) override;
    void TriggerEngineBlow();
    void EngineBlow();
    void SetEngineBlownSFX(bool state);
    void StopTurbulance();
};
} // namespace sky
