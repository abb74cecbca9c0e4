#pragma once
// Scrollbar: a handle sliding along a track; value 0..1 is the handle's place, size 0..1 its
// length as a share of the track. The handle (handleRect) sits in a container (the handle's
// parent RectTransform), whose anchors the scroll bar sets. The player drags the handle, or
// presses the track to jump the handle there and drag on. onValueChanged is raised for every
// change of value (also from code through SetValue; not through SetValueWithoutNotify).
//
// The drag handlers are virtual so that a subclass can add its own work: override, call the
// base version, then do the extra (e.g. a throttle that tells the dashboard at end of drag).

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler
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
    bool isDragging() const { return m_Dragging; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;
    // Places the handle for the current value and size.
    void UpdateVisuals();

protected:
    bool MayDrag(const PointerEventData& e) const;
    // Moves the value so the handle follows the pointer (keeping the grab offset).
    void UpdateDrag(const PointerEventData& e);
    void Set(float v, bool notify);
    int Axis() const;
    bool Reversed() const;

    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 0.0f;
    float m_Size = 0.2f;
    int m_NumberOfSteps = 0;
    bool m_Dragging = false;
    Vector2 m_Offset; // pointer minus handle centre, in the container's frame
};
SKY_ENUM_NAMES(Scrollbar::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
} // namespace sky
