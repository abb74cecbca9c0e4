#pragma once
// The full-screen fade to black that hides cuts (the shielded crash's reposition, drops).
//
// Lifecycle: one per process. The first Fade to wake becomes Instance and survives scene
// loads; later copies (a reloaded scene's) remove themselves. Alpha moves in real time, so a
// paused or sped-up game fades at the same pace.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Fade : public Behaviour
{
public:
    SKY_COMPONENT(Fade)
    static inline Ref<Fade> Instance;

    float FadeSpeed = 0.8f;
    float FadeTime = 0.5f;
    int DrawDepth = -1000;
    float Alpha = 1;
    int FadeDir = -1;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void TriggerFadeInOut();
    void ChangeFade() { FadeDir = -FadeDir; }
    // Fades through Instance when there is one.
    static void TriggerFadeInOutIfAny()
    {
        if (Fade* f = Instance.Get())
            f->TriggerFadeInOut();
    }

private:
    Routine DarkAndBack();
};
} // namespace sky
