#pragma once
// Switches an aircraft's night lights on for a night mission (off otherwise). The first
// aircraft after launch waits a second for the mission set-up to finish.
// Lifecycle: on the aircraft template's root; decides on Start (or a second later).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class PlaneNightLightControl : public Behaviour
{
public:
    SKY_COMPONENT(PlaneNightLightControl)
    Ref<GameObject> m_NightPlaneLight;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_NightPlaneLight); }
    void Start() override;
    void SetNightLight();
};
} // namespace sky
