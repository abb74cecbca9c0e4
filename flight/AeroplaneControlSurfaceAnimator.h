#pragma once
// Deflects an aircraft's ailerons, elevators and rudders with its control inputs (the inputs
// of the flight model's last step, after levelling), smoothed. Purely visual.
// Lifecycle: on the aircraft template's root. On Start it records each surface's resting
// rotation; every frame it eases each surface towards rest times its deflection.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace sky
{
class AeroplaneController;

struct ControlSurface
{
    enum class Type
    {
        Aileron = 0,
        Elevator = 1,
        Rudder = 2,
        RuddervatorNegative = 3,
        RuddervatorPositive = 4,
        FaultyRudder = 5,
        FaultyElevator = 6
    };
    Ref<Transform> transform;
    // Full deflection, degrees; the two ailerons carry opposite signs.
    float amount = 0;
    Type type = Type::Aileron;
    Quaternion originalLocalRotation;
    void Visit(FieldVisitor& v);
    // The deflection (Euler degrees) for these inputs.
    Vector3 Deflection(float roll, float pitch, float yaw) const;
};
SKY_ENUM_NAMES(ControlSurface::Type, "Aileron", "Elevator", "Rudder", "RuddervatorNegative", "RuddervatorPositive",
               "FaultyRudder", "FaultyElevator")

class AeroplaneControlSurfaceAnimator : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneControlSurfaceAnimator)
    float m_Smoothing = 5;
    std::vector<ControlSurface> m_ControlSurfaces;
    Ref<AeroplaneController> m_Plane;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};
} // namespace sky
