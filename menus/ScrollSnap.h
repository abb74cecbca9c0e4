#pragma once
// A horizontal list that scrolls its content by dragging or the mouse wheel and comes to rest
// with one item centred (the level lists). The items are the content's children, laid out
// side by side `m_ItemSpacing` canvas units apart, the first at the content's origin.
//
// Lifecycle: a behaviour on the list's viewport (an element that catches the pointer); the
// content is a child element it moves. Its position eases towards the item last asked for.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

namespace sky
{
class RectTransform;

class ScrollSnap : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    SKY_COMPONENT(ScrollSnap)

    Ref<RectTransform> m_Content;
    float m_ItemSpacing = 260;
    // Seconds to ease most of the way to the item.
    float m_EaseTime = 0.2f;

    void Visit(FieldVisitor& v) override;
    void Update() override;

    // Centres item i (eased); ShowItemNow without easing.
    void ShowItem(int i);
    void ShowItemNow(int i);
    void ScrollBy(int items);
    void Next() { ScrollBy(1); }
    void Previous() { ScrollBy(-1); }
    int ItemCount() const;
    int CurrentItem() const { return m_Target; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

private:
    // The content's x with item i centred; the item nearest to a content x.
    float XFor(int i) const;
    int NearestTo(float x) const;
    // Pixels per canvas unit of the list.
    float Scale() const;
    int m_Target = 0;
    bool m_Dragging = false;
};
} // namespace sky
