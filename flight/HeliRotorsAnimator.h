#pragma once
// Turns a rotor part of a rotor aircraft about its own forward (z) axis with the throttle.
// The blur fields are carried for the templates but not read: only the spin is used.
// Lifecycle: on the aircraft template's root; every frame.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace sky
{
class AeroplaneController;

class HeliRotorsAnimator : public Behaviour
{
public:
    SKY_COMPONENT(HeliRotorsAnimator)
    static constexpr float k_RpmToDps = 60;

    Ref<Transform> m_PropellorModel;
    Ref<Renderer> m_PropellorModelRenderer;
    Ref<Renderer> m_PropellorBlurRenderer;
    std::vector<std::string> m_PropellorBlurTextures;
    float m_ThrottleBlurStart = 0.25f;
    float m_ThrottleBlurEnd = 0.5f;
    float m_MaxRpm = 2000;
    Ref<AeroplaneController> m_Plane;
    int m_PropellorBlurState = -1;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
};
} // namespace sky
