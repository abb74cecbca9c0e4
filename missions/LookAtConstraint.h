#pragma once
// Turns its object, after every frame, to look at the weighted centre of its sources (the
// post-mission camera keeps the aircraft in view).
// Lifecycle: a behaviour on a camera template; sources are handles and drop out when gone.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
struct ConstraintSource
{
    Ref<Transform> sourceTransform;
    float weight = 1;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, sourceTransform);
        SKY_FIELD(v, weight);
    }
};

class LookAtConstraint : public Behaviour
{
public:
    SKY_COMPONENT(LookAtConstraint)
    std::vector<ConstraintSource> sources;
    void Visit(FieldVisitor& v) override { SKY_FIELD(v, sources); }
    void AddSource(Transform* t, float weight) { sources.push_back({t, weight}); }
    void LateUpdate() override;
};
} // namespace sky
