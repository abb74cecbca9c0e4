#pragma once
// A hand-held wobble of the object it sits on (a camera or a shaking body), idle while
// steadyCamEffect is 0 or below. The wobble's state is shared by every instance of the class,
// so two shaking objects move together (and each instance advances the shared timer).
// Lifecycle: a behaviour on a camera or on the body that shakes (engine failure).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Random.h"

namespace sky
{
class CameraNoise : public Behaviour
{
public:
    SKY_COMPONENT(CameraNoise)
    float steadyCamEffect = 0;

    static inline float noiseTimer = 0;
    static inline Vector3 noisePosOffset, noiseRotOffset, noiseTargetPosOffset, noiseTargetRotOffset;
    static inline Vector3 noiseCamPosVel, noiseCamRotVel;
    // Seeded, so a scripted run shakes the same way every time.
    static inline RandomSource random{0x5EEDCA11u};

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, steadyCamEffect); }
    void Update() override;
};
} // namespace sky
