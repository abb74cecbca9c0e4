#pragma once
// A checkpoint ring that counts only when the aircraft flies through it at the bank shown on
// the ring: the outer pivot shows the target bank, the inner pivot follows the aircraft's
// bank, and the inner ring's material and the hint texts show whether it is in range.
//
// Lifecycle: a behaviour on a ring marker. Activation draws the target bank; after every
// frame the range is re-checked against the "Player" object.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace sky
{
class MeshRenderer;

class AngleCheckpoint : public Behaviour
{
public:
    SKY_COMPONENT(AngleCheckpoint)

    float m_RotationAmount = 45;
    Ref<Transform> m_InnerPivot;
    Ref<MeshRenderer> m_InnerRing;
    Ref<Transform> m_OutterPivot;
    bool m_InRange = false;
    float m_Range = 15;
    Material m_InRangeMat;
    Material m_OutRangeMat;
    Ref<GameObject> m_InRangeTxtObj;
    Ref<GameObject> m_OutRangeTxtObj;
    Ref<Transform> m_Target;
    float m_TargetRot = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;
    virtual void SetTarget(Transform* newTransform) { m_Target = newTransform; }
    // The range test for a bank read back from the inner pivot (0 up to 360 degrees).
    bool InRange(float readBack) const { return readBack > m_TargetRot - m_Range && readBack < m_TargetRot + m_Range; }

private:
    void FindPlayer();
    void ShowRange();
};
} // namespace sky
