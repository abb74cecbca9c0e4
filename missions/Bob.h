#pragma once
// Scenery that bobs: Bob moves its object up and down by `hight` metres about its starting
// height (a boat, a buoy, a person in the water), BobNew back and forth along z at `speed`.
// Lifecycle: behaviours on scenery objects; the centre is taken on start.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Bob : public Behaviour
{
public:
    SKY_COMPONENT(Bob)
    float hight = 10;
    float yCenter = 0;
    void Visit(FieldVisitor& v) override { SKY_FIELD(v, hight); }
    void Start() override;
    void Update() override;
};

class BobNew : public Behaviour
{
public:
    SKY_COMPONENT(BobNew)
    float hight = 10;
    float speed = 1;
    float zCenter = 0;
    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, hight);
        SKY_FIELD(v, speed);
    }
    void Start() override;
    void Update() override;
};

// The triangle wave between 0 and `length`.
float PingPong(float t, float length);
} // namespace sky
