#pragma once
// A prop of a film that flies: each time it is switched on it starts again from where the
// scene placed it and moves along its own forward direction at `speed` metres a second,
// climbing at `climb` (a helicopter leaving the mountain in the rescue film).
// Lifecycle: a behaviour on the prop; the start placement is taken when it first wakes.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class FilmFlight : public Behaviour
{
public:
    SKY_COMPONENT(FilmFlight)
    float speed = 20;
    float climb = 0;
    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, speed);
        SKY_FIELD(v, climb);
    }
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Vector3 m_Start;
};
} // namespace sky
