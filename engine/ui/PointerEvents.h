#pragma once
// Pointer events and the handler interfaces that UI behaviours implement.
//
// Each frame the UI system (Ui.h) turns the pointer changes of the input layer into calls
// on these interfaces. A press goes to the topmost raycast target under the pointer; the
// event is handled by the nearest object, from the hit element up through its parents, that
// has a component implementing the interface (every such component on that object is
// called). Drags are sent to the object that took the press's drag, wherever the pointer
// goes; the mouse is pointer -1, fingers use their ids, and each pointer is tracked apart.
//
// PointerEventData is transient: it and the GameObject pointers in it are valid only during
// the call. Keep Ref<GameObject> if something must be remembered.

#include "engine/input/Keys.h"
#include "engine/math/Vector.h"

namespace sky
{
class GameObject;

struct PointerEventData
{
    int pointerId = -1;
    MouseButton button = MouseButton::Left;
    Vector2 position;                   // screen pixels, origin bottom-left, y up
    Vector2 delta;                      // movement since the last event of this pointer
    Vector2 pressPosition;              // where the pointer went down
    Vector2 scrollDelta;                // wheel steps (scroll events only)
    GameObject* hit = nullptr;          // topmost raycast target under the pointer now
    GameObject* pressHit = nullptr;     // the raycast target the press went down on
    GameObject* pointerPress = nullptr; // the object that took the press
    GameObject* pointerDrag = nullptr;  // the object that takes the drag
    GameObject* pointerEnter = nullptr; // the object the pointer is over (enter/exit)
    bool dragging = false;
    bool eligibleForClick = false;
    // Cleared in OnInitializePotentialDrag by controls that follow the pointer at once
    // (sliders, scroll bars, joysticks) instead of waiting for the drag threshold.
    bool useDragThreshold = true;
    int clickCount = 0;
};

#define SKY_UI_HANDLER(Name, Method, Arg)                                                                              \
    class Name                                                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        virtual void Method(Arg eventData) = 0;                                                                        \
                                                                                                                       \
    protected:                                                                                                         \
        ~Name() = default;                                                                                             \
    };

SKY_UI_HANDLER(IPointerDownHandler, OnPointerDown, const PointerEventData&)
SKY_UI_HANDLER(IPointerUpHandler, OnPointerUp, const PointerEventData&)
SKY_UI_HANDLER(IPointerClickHandler, OnPointerClick, const PointerEventData&)
SKY_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, const PointerEventData&)
SKY_UI_HANDLER(IPointerExitHandler, OnPointerExit, const PointerEventData&)
SKY_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData&)
SKY_UI_HANDLER(IBeginDragHandler, OnBeginDrag, const PointerEventData&)
SKY_UI_HANDLER(IDragHandler, OnDrag, const PointerEventData&)
SKY_UI_HANDLER(IEndDragHandler, OnEndDrag, const PointerEventData&)
SKY_UI_HANDLER(IScrollHandler, OnScroll, const PointerEventData&)

#undef SKY_UI_HANDLER
} // namespace sky
