#pragma once
// EventTrigger: pointer events of its object as UIEvents, for wiring in content files
// (a brake button held while pressed: "onPointerDown" and "onPointerUp" calls). Because it
// takes every kind of pointer event, it also takes drags that would otherwise reach a parent.

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler
{
public:
    SKY_COMPONENT(EventTrigger)
    void Visit(FieldVisitor& v) override;

    UIEvent<> onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
    UIEvent<> onBeginDrag, onDrag, onEndDrag;

    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
    void OnPointerEnter(const PointerEventData&) override { onPointerEnter.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { onPointerExit.Invoke(); }
    void OnBeginDrag(const PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(const PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(const PointerEventData&) override { onEndDrag.Invoke(); }
};
} // namespace sky
