/*
 * Points the object at the weighted average position of its live, positively weighted sources,
 * leaving its rotation alone when none qualifies.
 */
#include "missions/LookAtConstraint.h"

namespace sky
{
void LookAtConstraint::LateUpdate()
{
    Vector3 sum;
    float total = 0;
    for (const ConstraintSource& s : sources)
        if (Transform* t = s.sourceTransform.Get(); t && s.weight > 0)
        {
            sum += t->position() * s.weight;
            total += s.weight;
        }
    if (total > 0)
        transform()->LookAt(sum / total);
}
} // namespace sky
