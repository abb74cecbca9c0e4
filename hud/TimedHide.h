#pragma once
// Switches its own object off a while after it was switched on: short-lived indicators such
// as the "+ 10" shown when a coin is picked up.
//
// Lifecycle: a behaviour on the indicator; each activation starts the wait again.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class TimedHide : public Behaviour
{
public:
    SKY_COMPONENT(TimedHide)
    // Seconds of game time the object stays on.
    float m_Seconds = 1;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_Seconds); }
    void OnEnable() override { m_Left = m_Seconds; }
    void Update() override;

private:
    float m_Left = 0;
};
} // namespace sky
