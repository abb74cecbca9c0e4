#pragma once
// Turns an aircraft's propeller with the throttle and, at speed, swaps the blades for a
// blurred disc: the disc's texture steps through m_PropellorBlurTextures (slowest first) as
// the throttle goes from m_ThrottleBlurStart to m_ThrottleBlurEnd. Purely visual.
//
// Lifecycle: on the aircraft template's root (the player's or a computer's aircraft). On creation it finds the aircraft
// and the renderers and puts the disc under the blades, so it turns with them; every frame it turns the blades and,
// when the blur stage changes, switches what is drawn. The renderers are touched only when the stage changes.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace sky
{
class AeroplaneController;
class AiAeroplaneController;

class AeroplanePropellerAnimator : public Behaviour
{
public:
    SKY_COMPONENT(AeroplanePropellerAnimator)
    // Degrees per second per unit of m_MaxRpm at full throttle.
    static constexpr float k_RpmToDps = 60;

    Ref<Transform> m_PropellorModel;
    Ref<Transform> m_PropellorBlur;
    std::vector<std::string> m_PropellorBlurTextures;
    float m_ThrottleBlurStart = 0.25f;
    float m_ThrottleBlurEnd = 0.5f;
    float m_MaxRpm = 2000;
    Ref<AeroplaneController> m_Plane;
    Ref<AiAeroplaneController> m_AiPlane;
    int m_PropellorBlurState = -1;
    // The blades' renderers (every one below the blade object that is not the disc's).
    std::vector<Ref<Renderer>> m_PropellorModelRenderer;
    Ref<Renderer> m_PropellorBlurRenderer;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // The blur stage for throttle t (0: the blades).
    int BlurStageFor(float t) const;
};
} // namespace sky
