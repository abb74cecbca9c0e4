#pragma once
// Slider: a value between minValue and maxValue picked by dragging a handle along the
// slider's rectangle. The optional fill (fillRect) stretches from the start to the value; if
// the fill carries a Filled image its fill amount follows instead. The optional handle
// (handleRect) sits at the value. Both sit in containers (their parents) whose anchors the
// slider sets. Pressing anywhere on it moves the value there. onValueChanged is raised for
// every change of value (not through SetValueWithoutNotify).

#include "engine/ui/TrackControl.h"

namespace sky
{
class Slider : public TrackControl
{
public:
    SKY_COMPONENT(Slider)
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
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    float minValue() const { return m_MinValue; }
    float maxValue() const { return m_MaxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return m_Direction; }
    void SetDirection(Direction d);
    RectTransform* fillRect() const { return m_FillRect; }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return m_HandleRect; }
    void SetHandleRect(RectTransform* r);
    void Awake() override;
    void LateUpdate() override;
    void UpdateVisuals();

protected:
    RectTransform* Container() const override;
    RectTransform* Handle() const override { return m_HandleRect; }
    int Axis() const override { return DirectionAxis(m_Direction); }
    bool Reversed() const { return DirectionReversed(m_Direction); }
    void DragTo(float along, const Rect& track) override;
    void Set(float v, bool notify);
    float Clamp(float v) const;

    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;
};
SKY_ENUM_NAMES(Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
} // namespace sky
