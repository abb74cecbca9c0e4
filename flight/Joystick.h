#pragma once
// The on-screen joystick: dragging the handle writes the "Horizontal" and "Vertical" virtual
// axes, -1..1 per axis in steps of 1 / MovementRange; the deflection clamps per axis (a
// square). Releasing puts the handle back and the axes to 0.
// The keyboard and a controller move the same knob (ShowDeflection), so the player sees the
// stick they are flying with; a pointer holding the knob wins over them. With the player's
// invert-pitch setting on, the vertical axis is written the other way round.
// Lifecycle: on the joystick's base image under the flight-controls canvas. Deactivating it
// clears every virtual axis (the next read recreates them at 0).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

namespace sky
{
enum class AxisOption
{
    Both = 0,
    OnlyHorizontal = 1,
    OnlyVertical = 2
};
SKY_ENUM_NAMES(AxisOption, "Both", "OnlyHorizontal", "OnlyVertical")

class Joystick : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler
{
public:
    SKY_COMPONENT(Joystick)
    int MovementRange = 100;
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    Ref<GameObject> handle;
    bool debug = false;
    Vector2 m_StartPos;
    float inputX = 0, inputY = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData&) override { m_Held = true; }
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // A pointer is on the knob.
    bool IsHeld() const { return m_Held; }
    // Puts the knob at `deflection` (-1..1 per axis, clamped) and writes the axes from it.
    void ShowDeflection(Vector2 deflection);

private:
    void UpdateVirtualAxes(Vector2 value);
    Vector2 HandlePosition() const;
    void SetHandlePosition(Vector2 p);
    bool m_UseX = true, m_UseY = true;
    bool m_Held = false;
};
} // namespace sky
