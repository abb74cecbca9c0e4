#pragma once
// A self-contained camera film played during a flight (the kill camera of a shot-down
// aircraft, a drop film): when its object is switched on it takes the screen from the follow
// camera for AnimLifeTime seconds, with the controls and the flight interface hidden, then
// gives it back and switches itself off. The three moments run the actions named in the
// scene: "ImmobilizePlayerPlane", "MobilizePlayerPlane" and "SetNormalTimeScale".
//
// Lifecycle: a behaviour on the film's object; the sequence is a routine of it, started on
// each activation.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AnimCamContoller : public Behaviour
{
public:
    SKY_COMPONENT(AnimCamContoller)
    float AnimLifeTime = 3;
    bool FadeOnStart = false;
    bool FadeOnEnd = false;
    Ref<GameObject> AnimCam;
    std::vector<std::string> OnAnimStart;
    std::vector<std::string> BeforeDisablingAnimEvent;
    std::vector<std::string> OnAnimComplete;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;

    static void ImmobilizePlayerPlane();
    static void MobilizePlayerPlane();
    static void SetNormalTimeScale();

private:
    Routine Play();
    static void Run(const std::vector<std::string>& actions);
};
} // namespace sky
