/*
 * Computes where interface elements lie by composing one frame per level, from a root canvas down
 * to the element. RootFrame gives the canvas's frame, ChildFrame derives each next one from its
 * parent, and FrameOf runs the whole chain, so each query through it walks the hierarchy afresh.
 * The walk also writes: ChildFrame reconciles the Transform's localPosition with
 * m_AnchoredPosition, using m_Mirror to tell which of them changed. The anchor, pivot and size
 * setters therefore walk before a change, to measure a pending move against the old values, and
 * again after it, to write the new place.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
// The dynamic_casts run only the first time a type name pointer is seen; later calls cost one map
// lookup. The result is a set of bits, as one class may match several roles.
uint8_t UiRoles::Of(const Component* c)
{
    // Keyed by the type's name pointer: one entry per component class (a subclass without its
    // own SKY_COMPONENT shares its base's entry, and also its layout roles).
    static std::unordered_map<const char*, uint8_t> roles;
    const char* type = c->TypeName();
    auto it = roles.find(type);
    if (it != roles.end())
        return it->second;
    uint8_t r = 0;
    if (dynamic_cast<const Graphic*>(c))
        r |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(c))
        r |= kCanvasGroup;
    if (dynamic_cast<const Mask*>(c))
        r |= kMask;
    if (dynamic_cast<const RectMask2D*>(c))
        r |= kRectMask;
    if (dynamic_cast<const Canvas*>(c))
        r |= kCanvas;
    if (dynamic_cast<const RectTransform*>(c))
        r |= kRectTransform;
    roles.emplace(type, r);
    return r;
}

// Solves screen = t + x * local.x + y * local.y for local by Cramer's rule. With x (2,0), y (0,2)
// and t (100,50), screen (110,70) gives d (10,20) and local (5,10).
bool Affine2::Invert(Vector2 screen, Vector2& local) const
{
    float det = Det();
    // A frame scaled to nothing along an axis has no inverse, and dividing would give infinities
    // or NaN. local is left untouched in that case.
    if (std::fabs(det) < 1e-12f)
        return false;
    Vector2 d = screen - t;
    local = {(d.x * y.y - d.y * y.x) / det, (x.x * d.y - x.y * d.x) / det};
    return true;
}

// Finds the element's size and its anchor reference point, both in the parent's frame. In a parent
// of 800x600 at (0,0), anchors (0,0)-(1,0.5) make a box of 800x300; sizeDelta (-20,40) then gives
// size 780x340, and pivot (0.5,0.5) puts the reference at (400,150).
void UiLayout::Place(const Rect& parentRect, const RectTransform& rt, Vector2& reference, Vector2& size)
{
    Vector2 pmin(parentRect.x, parentRect.y);
    Vector2 psize(parentRect.width, parentRect.height);
    Vector2 boxMin(pmin.x + psize.x * rt.m_AnchorMin.x, pmin.y + psize.y * rt.m_AnchorMin.y);
    Vector2 boxMax(pmin.x + psize.x * rt.m_AnchorMax.x, pmin.y + psize.y * rt.m_AnchorMax.y);
    Vector2 box = boxMax - boxMin;
    size = box + rt.m_SizeDelta;
    reference = {boxMin.x + box.x * rt.m_Pivot.x, boxMin.y + box.y * rt.m_Pivot.y};
}

// The canvas rectangle starts at its bottom-left corner, not at a pivot, and is the window divided
// by the scale: 1920x1080 at scale 2 gives 960x540 units.
UiFrame UiLayout::RootFrame(Canvas& canvas, int w, int h)
{
    float s = canvas.ScaleFor(w, h);
    UiFrame f;
    f.toScreen.x = {s, 0};
    f.toScreen.y = {0, s};
    f.rect = {0, 0, w / s, h / s};
    f.onCanvas = true;
    // So that Transform::position() of every element below reads screen pixels.
    Transform* t = canvas.transform();
    // Only a canvas at the top of the hierarchy has its Transform rewritten, and only when the
    // values differ.
    if (!t->parent())
    {
        if (t->localPosition() != Vector3())
            t->SetLocalPosition({});
        if (t->localScale() != Vector3(s, s, 1))
            t->SetLocalScale({s, s, 1});
    }
    return f;
}

// Builds the frame of go from its parent's frame, which must already be up to date, and settles
// any move of the Transform on the way.
UiFrame UiLayout::ChildFrame(const UiFrame& parent, GameObject* go)
{
    UiFrame f;
    Transform* t = go->transform();
    Vector2 local;
    Vector2 size;
    Vector2 pivot(0.5f, 0.5f);
    if (RectTransform* rt = UiRoles::Find<RectTransform>(go, UiRoles::kRectTransform))
    {
        Vector2 reference;
        Place(parent.rect, *rt, reference, size);
        Vector3 lp = t->localPosition();
        // A localPosition that differs from the mirror is a move made outside the layout, and it
        // wins: with reference (400,300), a Transform moved to (410,300) gives anchored position
        // (10,0). If they match, the anchored position wins, so the element follows when its
        // parent is resized.
        if (rt->m_MirrorValid && lp != rt->m_Mirror)
            rt->m_AnchoredPosition = Vector2(lp.x, lp.y) - reference;
        local = reference + rt->m_AnchoredPosition;
        Vector3 want(local.x, local.y, lp.z);
        if (want != lp)
            t->SetLocalPosition(want);
        // The mirror must hold exactly what the Transform now has, z included, or the next pass
        // would take the layout's own write for a move.
        rt->m_Mirror = want;
        rt->m_MirrorValid = true;
        pivot = rt->m_Pivot;
    }
    else
    {
        // A plain object fills its parent.
        size = {parent.rect.width, parent.rect.height};
        // This is the centre of the parent's rectangle, to suit the default pivot of one half. The
        // Transform's localPosition is not read, so moving a plain object does not shift its
        // frame.
        local = {parent.rect.x + size.x * 0.5f, parent.rect.y + size.y * 0.5f};
    }
    const Quaternion& r = t->localRotation();
    const Vector3& sc = t->localScale();
    Affine2 l;
    if (r == Quaternion::Identity())
    {
        l.x = {sc.x, 0};
        l.y = {0, sc.y};
    }
    else
    {
        // The scaled axes are rotated in 3D and their z is dropped, so a turn of 60 degrees about
        // y shows the element at half its width.
        Vector3 ax = r * Vector3(sc.x, 0, 0);
        Vector3 ay = r * Vector3(0, sc.y, 0);
        l.x = {ax.x, ax.y};
        l.y = {ay.x, ay.y};
    }
    l.t = local;
    // The parent's matrix stands on the left: a point goes from the element to its parent first,
    // then to the screen.
    f.toScreen = parent.toScreen * l;
    // The pivot becomes the origin: size 100x40 with pivot (0.5,0) gives a rectangle from (-50,0)
    // to (50,40).
    f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    f.onCanvas = parent.onCanvas;
    return f;
}

// Each canvas found higher up replaces the one before, so the outermost wins.
Canvas* UiLayout::RootCanvasOf(const GameObject* go)
{
    Canvas* root = nullptr;
    for (const GameObject* g = go; g; g = g->Parent())
        if (Canvas* c = UiRoles::Find<Canvas>(g, UiRoles::kCanvas))
            root = c;
    return root;
}

UiFrame UiLayout::FrameOf(const GameObject* go)
{
    // The chain from the element up to its root canvas, walked back down.
    GameObject* chain[64];
    int n = 0;
    Canvas* root = nullptr;
    for (const GameObject* g = go; g; g = g->Parent())
    {
        // The chain holds 64 objects, counting the element and its canvas. A deeper one yields a
        // default frame, as does an element without a root canvas, so callers test onCanvas.
        if (n == 64)
            return {};
        chain[n++] = const_cast<GameObject*>(g);
        if (Canvas* c = UiRoles::Find<Canvas>(g, UiRoles::kCanvas))
            if (c->isRootCanvas())
            {
                root = c;
                break;
            }
    }
    if (!root)
        return {};
    UiFrame f = RootFrame(*root, Input::screenWidth(), Input::screenHeight());
    // Entry n - 1 is the root canvas, already covered by RootFrame, so the walk starts just below
    // it.
    for (int i = n - 2; i >= 0; --i)
        f = ChildFrame(f, chain[i]);
    return f;
}

void RectTransform::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "anchorMin", m_AnchorMin);
    SKY_FIELD_NAMED(v, "anchorMax", m_AnchorMax);
    SKY_FIELD_NAMED(v, "pivot", m_Pivot);
    SKY_FIELD_NAMED(v, "anchoredPosition", m_AnchoredPosition);
    SKY_FIELD_NAMED(v, "sizeDelta", m_SizeDelta);
    if (v.Writes())
        m_MirrorValid = false; // the loaded anchored position wins over the Transform's
}

namespace
{
// Takes a pending move of the Transform into the anchored position and writes the
// Transform's localPosition for the current values.
void Sync(const RectTransform& rt) { UiLayout::FrameOf(rt.gameObject()); }
} // namespace

Vector2 RectTransform::anchoredPosition() const
{
    Sync(*this);
    return m_AnchoredPosition;
}

// The anchored position is kept, so the element shifts with its anchors: in a parent 800 wide,
// taking both anchors from x 0.5 to 0 moves it 400 to the left.
void RectTransform::SetAnchorMin(Vector2 v)
{
    Sync(*this);
    m_AnchorMin = v;
    Sync(*this);
}
void RectTransform::SetAnchorMax(Vector2 v)
{
    Sync(*this);
    m_AnchorMax = v;
    Sync(*this);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    Sync(*this);
    m_AnchorMin = min;
    m_AnchorMax = max;
    Sync(*this);
}
void RectTransform::SetAxisAnchors(int axis, float lo, float hi)
{
    Vector2 mn(0, 0), mx(1, 1);
    (axis == 0 ? mn.x : mn.y) = lo;
    (axis == 0 ? mx.x : mx.y) = hi;
    // Skipping equal anchors saves two walks of the hierarchy, which counts for callers such as
    // Scrollbar that repeat this every frame.
    if (m_AnchorMin != mn || m_AnchorMax != mx)
        SetAnchors(mn, mx);
}

void RectTransform::SetPivot(Vector2 v)
{
    Sync(*this);
    m_Pivot = v;
    Sync(*this);
}
void RectTransform::SetSizeDelta(Vector2 v)
{
    Sync(*this);
    m_SizeDelta = v;
    Sync(*this);
}
void RectTransform::SetAnchoredPosition(Vector2 v)
{
    // This replaces any move made through the Transform since the last layout.
    m_Mirror = transform()->localPosition();
    m_AnchoredPosition = v;
    Sync(*this);
}

Vector2 RectTransform::offsetMin() const
{
    Vector2 a = anchoredPosition();
    return {a.x - m_SizeDelta.x * m_Pivot.x, a.y - m_SizeDelta.y * m_Pivot.y};
}
Vector2 RectTransform::offsetMax() const
{
    Vector2 a = anchoredPosition();
    return {a.x + m_SizeDelta.x * (1 - m_Pivot.x), a.y + m_SizeDelta.y * (1 - m_Pivot.y)};
}
// Moves the lower-left edges and leaves the upper-right ones in place. With pivot 0.5 and edges
// -50..50, setting -30 gives d = 20, size delta 80 and a pivot shift of 10, hence edges -30..50.
// The call to offsetMin() must come first, as it also brings m_AnchoredPosition up to date.
void RectTransform::SetOffsetMin(Vector2 v)
{
    Vector2 d = v - offsetMin();
    m_SizeDelta -= d;
    SetAnchoredPosition(m_AnchoredPosition + Vector2(d.x * (1 - m_Pivot.x), d.y * (1 - m_Pivot.y)));
}
void RectTransform::SetOffsetMax(Vector2 v)
{
    Vector2 d = v - offsetMax();
    m_SizeDelta += d;
    SetAnchoredPosition(m_AnchoredPosition + Vector2(d.x * m_Pivot.x, d.y * m_Pivot.y));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    if (axis != 0 && axis != 1)
        return;
    Rect parentRect{};
    if (GameObject* p = gameObject()->Parent())
    {
        UiFrame pf = UiLayout::FrameOf(p);
        if (pf.onCanvas)
            parentRect = pf.rect;
    }
    // The share of the size that the anchors supply is taken off: size 300 under anchors 0..1 in a
    // parent 800 wide needs a size delta of -500. Without a parent on a canvas the box is 0 and
    // the size is stored as it is.
    float box = axis == 0 ? parentRect.width * (m_AnchorMax.x - m_AnchorMin.x)
                          : parentRect.height * (m_AnchorMax.y - m_AnchorMin.y);
    Vector2 sd = m_SizeDelta;
    (axis == 0 ? sd.x : sd.y) = size - box;
    SetSizeDelta(sd);
}

Rect RectTransform::rect() const
{
    UiFrame f = UiLayout::FrameOf(gameObject());
    if (!f.onCanvas)
    {
        // Not on a canvas: only the size delta is known.
        return {-m_Pivot.x * m_SizeDelta.x, -m_Pivot.y * m_SizeDelta.y, m_SizeDelta.x, m_SizeDelta.y};
    }
    return f.rect;
}

Vector2 RectTransform::localPosition() const
{
    Sync(*this);
    const Vector3& p = transform()->localPosition();
    return {p.x, p.y};
}

void RectTransform::SetLocalPosition(Vector2 p)
{
    GameObject* parent = gameObject()->Parent();
    UiFrame pf = parent ? UiLayout::FrameOf(parent) : UiFrame{};
    // Without a parent frame there is no reference point, so p is stored as the anchored position.
    if (!pf.onCanvas)
    {
        SetAnchoredPosition(p);
        return;
    }
    Vector2 reference, size;
    UiLayout::Place(pf.rect, *this, reference, size);
    SetAnchoredPosition(p - reference);
}

Vector2 RectTransform::position() const { return UiLayout::FrameOf(gameObject()).toScreen.t; }

// Does nothing without a parent on a canvas, or when the parent is scaled to nothing and cannot be
// inverted.
void RectTransform::SetPosition(Vector2 screen)
{
    GameObject* parent = gameObject()->Parent();
    if (!parent)
        return;
    UiFrame pf = UiLayout::FrameOf(parent);
    Vector2 local;
    if (pf.onCanvas && pf.toScreen.Invert(screen, local))
        SetLocalPosition(local);
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const
{
    UiFrame f = UiLayout::FrameOf(gameObject());
    const Rect& r = f.rect;
    return {f.toScreen.Apply({r.x, r.y}), f.toScreen.Apply({r.x, r.y + r.height}),
            f.toScreen.Apply({r.x + r.width, r.y + r.height}), f.toScreen.Apply({r.x + r.width, r.y})};
}

Rect RectTransform::screenRect() const
{
    auto c = GetScreenCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const
{
    UiFrame f = UiLayout::FrameOf(gameObject());
    return f.onCanvas && f.toScreen.Invert(screen, local);
}

// Testing in the element's own frame makes this exact for rotated elements too. All edges count as
// inside, and a negative size contains no point.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const
{
    UiFrame f = UiLayout::FrameOf(gameObject());
    Vector2 l;
    if (!f.onCanvas || !f.toScreen.Invert(screen, l))
        return false;
    const Rect& r = f.rect;
    return l.x >= r.x && l.y >= r.y && l.x <= r.x + r.width && l.y <= r.y + r.height;
}

// Axis lengths carry no sign, so a mirrored element with scale -1 under canvas scale 2 still reads
// 2.
Vector2 RectTransform::lossyPixelScale() const
{
    UiFrame f = UiLayout::FrameOf(gameObject());
    return {f.toScreen.x.Magnitude(), f.toScreen.y.Magnitude()};
}

Canvas* RectTransform::canvas() const { return UiLayout::RootCanvasOf(gameObject()); }

void RectTransform::SetAsLastSibling() { transform()->SetAsLastSibling(); }
void RectTransform::SetAsFirstSibling() { transform()->SetAsFirstSibling(); }
} // namespace sky
