#pragma once
// TrackControl: the drag handling Scrollbar and Slider share. A handle sits in a container
// (the track); pressing the handle grabs it where it was pressed, pressing the track brings
// the handle to the finger, and dragging moves it along the track's axis. Each control says
// what the pointer's place on the track means (DragTo): a scroll bar's handle has a length, a
// slider's is a point.
//
// The handlers are virtual so that a subclass can add its own work: override, call the base
// version, then do the extra (a throttle that tells the dashboard at the end of a drag).

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class TrackControl : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler
{
public:
    bool isDragging() const { return m_Dragging; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    // The track the handle moves in, or null (then nothing drags).
    virtual RectTransform* Container() const = 0;
    virtual RectTransform* Handle() const = 0;
    // 0 along x, 1 along y.
    virtual int Axis() const = 0;
    // The pointer is at `along` on the axis (the grab point's offset taken off, in the
    // container's frame); `track` is the container's rectangle.
    virtual void DragTo(float along, const Rect& track) = 0;

    bool MayDrag(const PointerEventData& e) const;
    void UpdateDrag(const PointerEventData& e);

    bool m_Dragging = false;
    Vector2 m_Offset; // pointer minus handle centre, in the container's frame
};

// The axis and the sense of the four directions both controls offer.
template <class Direction> int DirectionAxis(Direction d)
{
    return d == Direction::LeftToRight || d == Direction::RightToLeft ? 0 : 1;
}
template <class Direction> bool DirectionReversed(Direction d)
{
    return d == Direction::RightToLeft || d == Direction::TopToBottom;
}
} // namespace sky
