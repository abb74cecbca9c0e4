#pragma once
// The loop-the-loop manoeuvre: the aircraft is handed to an animation rig. The aircraft's
// booster hooks start and halt it and the crash points the camera at PlaneAnimator; the
// animation itself comes with the manoeuvres work.
// Lifecycle: a behaviour on the aircraft template; lives and dies with the aircraft.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class LoopTheLoop : public Behaviour
{
public:
    SKY_COMPONENT(LoopTheLoop)
    Ref<GameObject> Anim;
    // The animated model that carries the aircraft during the loop.
    Ref<Transform> PlaneAnimator;
    bool running = false;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, Anim);
        SKY_FIELD(v, PlaneAnimator);
    }
    void StartLoopTheLoop() { running = true; }
    void HaltBooster() { running = false; }
};
} // namespace sky
