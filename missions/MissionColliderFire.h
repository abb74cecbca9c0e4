#pragma once
// A fire that water puts out: each particle hit keeps it shrinking; once below 40 percent of
// its size it goes out by itself. Out, it hides, switches the water off and, after a pause,
// reports an empty objective (the fire mission counts any report).
//
// Lifecycle: a MissionCollider on a fire's object in a fire mission's scene group. The outer
// ring that marks the fire from afar is detached at the first hit so that it does not shrink
// with the fire; it is hidden when the final animation runs.

#include "missions/MissionCollider.h"

namespace sky
{
class MissionColliderFire : public MissionCollider
{
public:
    SKY_COMPONENT(MissionColliderFire)

    Ref<GameObject> OuterFireIndicator;
    float ScaleDown_Duration = 5;
    float Final_Delay = 2;
    bool once = false;

    void Visit(FieldVisitor& v) override;
    void OnParticleCollision(GameObject* other) override;
    void TriggerFinalAnim();

private:
    void FireOut();
};
} // namespace sky
