#pragma once
// Private to the UI library: the 2-D frames elements are laid out in and the context graphics
// draw through. Frames are recomputed whenever asked for; nothing here is kept across frames.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList2D.h"

namespace sky
{
class Canvas;
class Component;
class RectTransform;

// p -> x * p.x + y * p.y + t: an element's own frame (origin at its pivot, canvas units,
// y up) to screen pixels (origin bottom-left, y up).
struct Affine2
{
    Vector2 x{1, 0}, y{0, 1}, t{0, 0};
    Vector2 Apply(Vector2 p) const { return x * p.x + y * p.y + t; }
    Vector2 ApplyVector(Vector2 v) const { return x * v.x + y * v.y; }
    Affine2 operator*(const Affine2& o) const { return {ApplyVector(o.x), ApplyVector(o.y), Apply(o.t)}; }
    float Det() const { return x.x * y.y - x.y * y.x; }
    bool Invert(Vector2 screen, Vector2& local) const;
    bool AxisAligned() const { return x.y == 0 && y.x == 0 && x.x > 0 && y.y > 0; }
};

struct UiFrame
{
    Affine2 toScreen;
    Rect rect; // in the element's own frame: the pivot is the origin
    bool onCanvas = false;
    // False when something on the way is scaled to nothing: not drawn, not hit.
    bool Visible() const { return onCanvas && std::fabs(toScreen.Det()) > 1e-12f; }
};

// What a component is to the layout, found once per component type: the layout looks at
// every component of every element twice a frame, and dynamic_cast is too slow for that.
struct UiRoles
{
    enum : uint8_t
    {
        kGraphic = 1,
        kCanvasGroup = 2,
        kMask = 4,
        kRectMask = 8,
        kCanvas = 16,
        kRectTransform = 32
    };
    static uint8_t Of(const Component* c);
    // The first component of `go` with the role (null if none); the cast is known to be safe.
    template <class T> static T* Find(const GameObject* go, uint8_t role);
};

struct UiLayout
{
    // The frame of a root canvas for a window of w x h pixels; keeps the canvas's Transform
    // mapping canvas units to pixels.
    static UiFrame RootFrame(Canvas& canvas, int w, int h);
    // The frame of `go` inside its parent's frame; keeps the Transform's localPosition in step
    // (taking a move made through the Transform into the anchored position first).
    static UiFrame ChildFrame(const UiFrame& parent, GameObject* go);
    // The frame of any object on a canvas, computed down from its root canvas (onCanvas false
    // when it is on none).
    static UiFrame FrameOf(const GameObject* go);
    // The root canvas above (or on) `go`, or null.
    static Canvas* RootCanvasOf(const GameObject* go);
    // The anchor reference point and size of an element in its parent's rectangle.
    static void Place(const Rect& parentRect, const RectTransform& rt, Vector2& reference, Vector2& size);
};

template <class T> T* UiRoles::Find(const GameObject* go, uint8_t role)
{
    for (Component* c : go->Components())
        if (Of(c) & role)
            return static_cast<T*>(c);
    return nullptr;
}

// What a Graphic draws with in one frame.
struct UiDrawContext
{
    DrawList2D* list = nullptr;
    Affine2 toScreen;
    Rect rect;                       // the element's rectangle in its own frame
    Color multiply = Color::White(); // tint, canvas groups: multiplies the graphic's colours
    Rect clip;                       // window pixels; width 0: none
    int screenHeight = 0;
    std::vector<Vertex2D>* scratch = nullptr;

    // A point of the element's frame in window pixels (origin top-left, y down).
    Vector2 ToWindow(Vector2 local) const
    {
        Vector2 s = toScreen.Apply(local);
        return {s.x, static_cast<float>(screenHeight) - s.y};
    }
    // A rectangle of the element's frame; uv0 at its top-left corner, uv1 at its bottom-right.
    void Quad(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, Color c, const std::shared_ptr<Texture>& texture,
              bool alphaOnly = false);
    // A quad given directly in window pixels (crisp glyphs).
    void WindowQuad(const Rect& r, Vector2 uv0, Vector2 uv1, Color c, const std::shared_ptr<Texture>& texture,
                    bool alphaOnly);
    // A polygon of the element's frame, star-shaped around its first point; positions are
    // local and turned into window pixels here.
    void Fan(std::vector<Vertex2D>& localPoints, const std::shared_ptr<Texture>& texture);
};
} // namespace sky
