#pragma once
// Device tilt as a virtual axis (or as the virtual mouse position): the tilt angle about the
// chosen axis maps -fullTiltAngle..+fullTiltAngle degrees to -1..1.
// Lifecycle: on the tilt scheme's controls; reads the acceleration each frame while active.
// Deactivating it clears every virtual axis.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class TiltInput : public Behaviour
{
public:
    SKY_COMPONENT(TiltInput)

    enum class AxisOptions
    {
        ForwardAxis = 0,
        SidewaysAxis = 1
    };
    struct AxisMapping
    {
        enum class MappingType
        {
            NamedAxis = 0,
            MousePositionX = 1,
            MousePositionY = 2,
            MousePositionZ = 3
        };
        MappingType type = MappingType::NamedAxis;
        std::string axisName = "Horizontal";
        void Visit(FieldVisitor& v);
    };

    AxisMapping mapping;
    AxisOptions tiltAroundAxis = AxisOptions::ForwardAxis;
    float fullTiltAngle = 25;
    float centreAngleOffset = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The axis value for an acceleration reading (what Update writes).
    float ValueFor(const Vector3& acceleration) const;
};
SKY_ENUM_NAMES(TiltInput::AxisOptions, "ForwardAxis", "SidewaysAxis")
SKY_ENUM_NAMES(TiltInput::AxisMapping::MappingType, "NamedAxis", "MousePositionX", "MousePositionY", "MousePositionZ")
} // namespace sky
