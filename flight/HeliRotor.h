#pragma once
// Spins one rotor of a helicopter about one of its own axes at RotarSpeed degrees per second
// (the helicopter's engine force sets the speed). Purely visual.
// Lifecycle: on the rotor's object; remembers its local angles on Start and rewrites the
// turning angle every frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class HeliRotor : public Behaviour
{
public:
    SKY_COMPONENT(HeliRotor)
    enum class Axis
    {
        X = 0,
        Y = 1,
        Z = 2
    };
    static constexpr float kMaxRotarSpeed = 3000;

    Axis RotateAxis = Axis::Y;
    float rotateDegree = 0;
    Vector3 OriginalRotate;

    float RotarSpeed() const { return _rotarSpeed; }
    // Degrees per second, kept within 0..3000.
    void SetRotarSpeed(float value) { _rotarSpeed = Mathf::Clamp(value, 0.0f, kMaxRotarSpeed); }

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    float _rotarSpeed = 0;
};
SKY_ENUM_NAMES(HeliRotor::Axis, "X", "Y", "Z")
} // namespace sky
