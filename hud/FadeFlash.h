#pragma once
// A short fade from black each time its object is switched on (the cut between an intro and
// the flight, hiding a camera jump); it switches itself off when the screen is clear.
//
// Lifecycle: a behaviour on a scene object kept switched off; activating the object plays it.
// It draws over everything in real time, so a paused game fades too.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class FadeFlash : public Behaviour
{
public:
    SKY_COMPONENT(FadeFlash)
    // Seconds from full black to clear.
    float m_Duration = 0.6f;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_Duration); }
    void OnEnable() override { m_Alpha = 1; }
    void LateUpdate() override;

private:
    float m_Alpha = 1;
};
} // namespace sky
