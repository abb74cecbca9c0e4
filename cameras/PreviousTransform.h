#pragma once
// Remembers its object's local pose on start so a viewpoint switch can zero it and later
// put it back. On the follow camera rig's pivot and camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace sky
{
class PreviousTransform : public Behaviour
{
public:
    SKY_COMPONENT(PreviousTransform)
    Vector3 position;
    Vector3 rotation;

    void Start() override
    {
        position = transform()->localPosition();
        rotation = transform()->localEulerAngles();
    }
    void ResetTransform()
    {
        transform()->SetLocalPosition(Vector3::Zero());
        transform()->SetLocalEulerAngles(Vector3::Zero());
    }
    void SetPreviousTransform()
    {
        transform()->SetLocalPosition(position);
        transform()->SetLocalEulerAngles(rotation);
    }
};
} // namespace sky
