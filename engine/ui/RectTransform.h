#pragma once
// RectTransform: the rectangle of an interface element, placed inside its parent's rectangle.
//
// Attach it next to the object's Transform on every object under a Canvas (an object under a
// canvas without one fills its parent). The hierarchy, sibling (draw) order, local rotation
// and local scale are the Transform's; the rectangle is set here:
//   - anchorMin/anchorMax: where the corners of the anchor box sit in the parent's rectangle
//     (0,0 bottom-left, 1,1 top-right);
//   - sizeDelta: the element's size minus the anchor box's size (the plain size when both
//     anchors are equal);
//   - pivot: the point of the element (0..1 across it) that anchoredPosition places and that
//     rotation and scale turn about;
//   - anchoredPosition: the pivot's offset from the anchor reference point.
// Units are canvas units (the canvas scales them to pixels); y grows upwards everywhere.
//
// The UI keeps the Transform's localPosition equal to the pivot's place in the parent's frame,
// and the root canvas's Transform scaled canvas units to pixels, so transform()->position()
// reads screen pixels. Moving the Transform (SetLocalPosition, SetPosition) moves the element:
// the change is taken into anchoredPosition at the next layout or query.
// Values returned here are computed from the current hierarchy and window size on each call.

#include <array>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

namespace sky
{
class Canvas;

class RectTransform final : public Component
{
public:
    SKY_COMPONENT(RectTransform)
    void Visit(FieldVisitor& v) override;

    Vector2 anchorMin() const { return m_AnchorMin; }
    Vector2 anchorMax() const { return m_AnchorMax; }
    Vector2 pivot() const { return m_Pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Anchors spanning lo..hi along one axis (0 = x, 1 = y) and the whole of the other.
    void SetAxisAnchors(int axis, float lo, float hi);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Edges relative to the anchor box corners (lower-left and upper-right).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The element's rectangle in its own frame: the pivot is the origin.
    Rect rect() const;
    // The pivot's place in the parent's frame (what the Transform's localPosition mirrors).
    Vector2 localPosition() const;
    void SetLocalPosition(Vector2 p);
    // The pivot in screen pixels (origin bottom-left, y up).
    Vector2 position() const;
    void SetPosition(Vector2 screen);
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetScreenCorners() const;
    // Bounding box of the corners in screen pixels (x, y = bottom-left corner).
    Rect screenRect() const;
    // A screen point in this element's frame; false when the element is not on a canvas
    // or is scaled to nothing.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Canvas units to pixels for this element (the canvas scale times every scale above it).
    Vector2 lossyPixelScale() const;
    // The root canvas this element is drawn on, or null.
    Canvas* canvas() const;

    // Sibling (draw) order through the Transform, for convenience.
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend struct UiLayout;
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    // Taking a move of the Transform into the anchored position happens inside const
    // queries too, so these three may change there.
    mutable Vector2 m_AnchoredPosition;
    // The localPosition the UI last wrote into the Transform; a different value there means
    // game code moved the object.
    mutable Vector3 m_Mirror;
    mutable bool m_MirrorValid = false;
};
} // namespace sky
