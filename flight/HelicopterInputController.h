#pragma once
// The helicopter's pilot input: the engine-force slider lifts it, the stick ("Horizontal",
// "Vertical") moves it: forward flies it forward, sideways turns and banks it. Like the
// aeroplanes' throttle, the slider is the virtual axis "Throttle" (bottom -1, top 1): the
// player's drags, the keyboard and scripted input all write that axis and the slider shows
// it, so the autopilot flies the helicopter by the same axes a player uses.
//
// While a helicopter flies, the flight HUD's aeroplane-only controls (throttle bar, brake)
// are put away and the helicopter's own controls (m_Controls, a canvas on its template) are
// shown whenever the HUD's controls would be; they come back when the helicopter goes.
//
// Lifecycle: on the helicopter template's root, next to HelicopterController. The engine
// force follows the axis every frame; the movement input is read each physics step, except
// on the ground, where the stick does nothing.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class HelicopterController;
class Slider;
class Canvas;

class HelicopterInputController : public Behaviour
{
public:
    SKY_COMPONENT(HelicopterInputController)
    Ref<HelicopterController> controller;
    Ref<Slider> EngineForceSlider;
    // The helicopter's own HUD controls.
    Ref<Canvas> m_Controls;
    // The slider's value (the engine force asked for).
    float PlaneSpeed = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The slider was moved by the player (its onValueChanged).
    void OnEngineForceSlider(float value);

private:
    void PutAwayAeroplaneControls(bool away);
    std::vector<Ref<GameObject>> m_PutAway;
    int m_SliderListener = 0;
};
} // namespace sky
