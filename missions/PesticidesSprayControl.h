#pragma once
// The spraying animation of a pesticide objective, started by the cockpit's action button:
// the spraying aircraft's animation replaces the player's aircraft for the film.
//
// Lifecycle: a behaviour on a pesticide objective's CheckPointAnim; its references are scene
// objects of that animation.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class PesticidesSprayControl : public Behaviour
{
public:
    SKY_COMPONENT(PesticidesSprayControl)

    Ref<GameObject> SprayingHeli;
    Ref<GameObject> GeneralAnimCam;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, SprayingHeli);
        SKY_FIELD(v, GeneralAnimCam);
    }
    void ActivateHeliSprayAnim();
};
} // namespace sky
