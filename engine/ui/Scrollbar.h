#pragma once
// Scrollbar: a handle sliding along a track; value 0..1 is the handle's place, size 0..1 its
// length as a share of the track. The handle (handleRect) sits in a container (the handle's
// parent RectTransform), whose anchors the scroll bar sets. The player drags the handle, or
// presses the track to jump the handle there and drag on. onValueChanged is raised for every
// change of value (also from code through SetValue; not through SetValueWithoutNotify).
// The drag handling is TrackControl's.

#include "engine/ui/TrackControl.h"

namespace sky
{
class Scrollbar : public TrackControl
{
public:
    SKY_COMPONENT(Scrollbar)
    void Visit(FieldVisitor& v) override;

    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom
    };

    UIEvent<float> onValueChanged;

    float value() const { return m_Value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return m_Size; }
    void SetSize(float s);
    // 0 or 1: continuous; more: the value snaps to that many evenly spaced steps.
    int numberOfSteps() const { return m_NumberOfSteps; }
    void SetNumberOfSteps(int n);
    Direction direction() const { return m_Direction; }
    void SetDirection(Direction d);
    RectTransform* handleRect() const { return m_HandleRect; }
    void SetHandleRect(RectTransform* r);
    void Awake() override;
    void LateUpdate() override;
    // Places the handle for the current value and size.
    void UpdateVisuals();

protected:
    RectTransform* Container() const override;
    RectTransform* Handle() const override { return m_HandleRect; }
    int Axis() const override { return DirectionAxis(m_Direction); }
    bool Reversed() const { return DirectionReversed(m_Direction); }
    // Moves the value so the handle follows the pointer (keeping the grab offset).
    void DragTo(float along, const Rect& track) override;
    void Set(float v, bool notify);

    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 0.0f;
    float m_Size = 0.2f;
    int m_NumberOfSteps = 0;
};
SKY_ENUM_NAMES(Scrollbar::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
} // namespace sky
