#pragma once
// An image fill that eases from one amount to another over `duration` seconds of real time
// (it runs in a paused game too): booster timer rings, the victory screen's rank bar.
//
// Lifecycle: a behaviour next to (or pointing at) a filled image; each trigger restarts the
// ease, and switching its object off stops it where it is.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Image;

class FillLerp : public Behaviour
{
public:
    SKY_COMPONENT(FillLerp)

    Ref<Image> image;
    float duration = 1;
    float targetFillAmount = 1;
    float initialFillAmount = 0;
    float currentLerpTime = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    void TriggerFillLerp(float init, float final, float time);
    bool Running() const { return m_Running; }

private:
    bool m_Running = false;
};
} // namespace sky
