/*
 * Flattens the active canvases into a list of nodes in drawing order, and uses that one list both
 * to draw the interface and to find what lies under a pointer. PollInput lays out, feeds scripted
 * taps and fingers into the input, then turns the frame's pointer events into handler calls, with
 * a PointerState per pointer carrying the press, drag and hover from one event to the next. Draw
 * lays out again and submits the draw list. A single UiSystem holds all of this; the functions in
 * namespace UI work on it, and Init hands it to the World.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <map>

#include "engine/core/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMethods.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
namespace
{
// Finger ids of scripted taps, far from what touch screens hand out.
constexpr int kScriptedFingerBase = 1 << 24;

// One object of the last layout, with what it inherits already worked out: alpha and
// blocksRaycasts include the canvas groups above it, and clip comes from the masks above it, not
// from its own. The pointers are plain ones, so the list describes the tree only as it was when
// Layout ran.
struct UiNode
{
    GameObject* go;
    UiFrame frame;
    Graphic* graphic; // the first enabled graphic on the object, or null
    bool drawGraphic;
    float alpha;
    bool blocksRaycasts;
    Rect clip; // window pixels; width 0 and !clipped: none
    bool clipped;
};

// What one finger or the mouse (id -1) is doing. Objects are held as Ref because handlers run
// between events and may destroy them.
struct PointerState
{
    int id = -1;
    Vector2 position, pressPosition, pendingDelta;
    bool moved = false;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    // rawPress is the object that was hit, press the one that took the press (itself or a parent),
    // and drag the nearest one that handles dragging. The three can differ, as with a label on a
    // button inside a scrolling panel.
    Ref<GameObject> press, rawPress, drag;
    std::vector<Ref<GameObject>> hovered; // the object under the pointer and its parents
};

bool Inside(const Rect& r, Vector2 p)
{
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

template <class I> bool HasHandler(const GameObject* go)
{
    for (Component* c : go->Components())
        if (dynamic_cast<I*>(c) && c->isActiveAndEnabled())
            return true;
    return false;
}

// The nearest object, from `go` up, with an enabled component that handles I.
template <class I> GameObject* FindHandler(GameObject* go)
{
    for (GameObject* g = go; g; g = g->Parent())
        if (HasHandler<I>(g))
            return g;
    return nullptr;
}

class UiSystem final : public System
{
public:
    void PollInput() override;
    void Draw() override;

    void Layout();
    // Execute marks the layout dirty after each handler it calls, so raycasts with no handler
    // between them share one layout, and a raycast after a handler sees what it changed.
    void LayoutIfDirty()
    {
        if (m_Dirty)
            Layout();
    }
    GameObject* Raycast(Vector2 screen, std::vector<GameObject*>* all = nullptr);
    const UiNode* NodeOf(const GameObject* go) const;
    void Reset();

    std::vector<UiNode> nodes;
    DrawList2D list;
    std::vector<Vector2> taps;
    // Scripted fingers (drags): fed in order at the start of the next input step.
    struct ScriptedFinger
    {
        int id;
        int phase; // 0 down, 1 move, 2 up
        Vector2 at;
    };
    std::vector<ScriptedFinger> fingers;
    float dragThreshold = 10.0f;
    bool registered = false;
    std::map<int, PointerState> pointers;

private:
    void Visit(GameObject* go, const UiFrame& frame, CanvasGroup::Effect effect, Rect clip, bool clipped);
    PointerEventData Data(const PointerState& st, GameObject* hit) const;
    template <class I, class Arg> bool Execute(GameObject* go, void (I::*method)(Arg), PointerEventData& data);
    void Press(PointerState& st);
    void Move(PointerState& st);
    void Release(PointerState& st, bool cancel);
    void Hover(PointerState& st, GameObject* hit);
    // Delivers the moves gathered so far as a single Move carrying their summed delta. PollInput
    // calls it before a down or an up is applied, so a drag gets its last movement before it ends.
    void Flush(PointerState& st)
    {
        if (st.moved && st.pressed)
            Move(st);
        st.moved = false;
        st.pendingDelta = {};
    }

    struct Root
    {
        Canvas* canvas;
        int order, sibling;
        uint64_t serial;
    };
    std::vector<Root> m_Roots;
    std::vector<Vertex2D> m_Scratch;
    std::vector<PointerInput> m_Events;
    int m_NextTap = 0;
    bool m_Dirty = true;
};

// The World is given this object's address, so it has to stay in one place for as long as it is
// registered; a function static does.
UiSystem& Sys()
{
    static UiSystem s;
    return s;
}

// Walks depth first and adds an object before its children, so later nodes lie on top of earlier
// ones. The effect and the clip are passed by value: what a group or a mask changes reaches its
// own branch and not its siblings.
void UiSystem::Visit(GameObject* go, const UiFrame& frame, CanvasGroup::Effect effect, Rect clip, bool clipped)
{
    if (!frame.Visible())
        return; // scaled to nothing: neither it nor anything below shows or catches the pointer
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    // One pass over the components, without the lists GetComponents would allocate.
    for (Component* c : go->Components())
    {
        uint8_t roles = UiRoles::Of(c);
        if (!roles)
            continue;
        if (!graphic && (roles & UiRoles::kGraphic) && c->enabled())
            graphic = static_cast<Graphic*>(c);
        if (!mask && (roles & UiRoles::kMask))
            mask = static_cast<Mask*>(c);
        if (!rectMask && (roles & UiRoles::kRectMask))
            rectMask = static_cast<RectMask2D*>(c);
        if (!(roles & UiRoles::kCanvasGroup) || !c->enabled())
            continue;
        auto* g = static_cast<CanvasGroup*>(c);
        // The reset has to come before this group's own values are applied. Under a parent group
        // of alpha 0.5, a group of 0.8 gives 0.4; if it ignores its parents, it gives 0.8.
        if (g->ignoreParentGroups())
            effect = {};
        effect.alpha *= g->alpha();
        effect.interactable = effect.interactable && g->interactable();
        effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts();
    }
    bool drawGraphic = true;
    Rect childClip = clip;
    bool childClipped = clipped;
    if ((mask && mask->enabled()) || (rectMask && rectMask->enabled()))
    {
        if (mask && mask->enabled() && !mask->showMaskGraphic())
            drawGraphic = false;
        int h = Input::screenHeight();
        const Rect& r = frame.rect;
        Vector2 pts[4] = {frame.toScreen.Apply({r.x, r.y}), frame.toScreen.Apply({r.x + r.width, r.y}),
                          frame.toScreen.Apply({r.x, r.y + r.height}),
                          frame.toScreen.Apply({r.x + r.width, r.y + r.height})};
        // The clip is the upright box around the four transformed corners, so a rotated mask clips
        // to that box and not to its slanted outline.
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (const Vector2& p : pts)
        {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Screen y runs up and clip y runs down, so the top edge becomes the origin. On a screen
        // 600 high, a mask from y 100 to y 300 gets y = 600 - 300 = 300 and height 200.
        Rect own{x0, h - y1, x1 - x0, y1 - y0};
        childClip = clipped ? Rect::Intersect(clip, own) : own;
        childClipped = true;
    }
    // Takes the incoming clip and not childClip: a mask cuts its children, never its own graphic.
    nodes.push_back({go, frame, graphic, drawGraphic, effect.alpha, effect.blocksRaycasts, clip, clipped});
    for (Transform* t : go->transform()->children())
    {
        GameObject* child = t->gameObject();
        if (!child->activeSelf())
            continue;
        if (Canvas* c = UiRoles::Find<Canvas>(child, UiRoles::kCanvas); c && !c->enabled())
            continue; // a switched-off canvas hides its branch
        Visit(child, UiLayout::ChildFrame(frame, child), effect, childClip, childClipped);
    }
}

void UiSystem::Layout()
{
    // Rebuilt from nothing each time. The dirty flag is cleared here, so only a handler call or
    // Reset sets it again; changes made by other code are picked up because the entry points call
    // Layout outright.
    nodes.clear();
    m_Dirty = false;
    int w = Input::screenWidth(), h = Input::screenHeight();
    std::vector<Root>& roots = m_Roots;
    roots.clear();
    for (GameObject* go : World::AllObjects())
    {
        if (!go->activeInHierarchy() || go->IsDestroying())
            continue;
        Canvas* c = UiRoles::Find<Canvas>(go, UiRoles::kCanvas);
        if (!c || !c->enabled() || !c->isRootCanvas())
            continue;
        // Everything above a root canvas must be on, not only the canvas's own object.
        roots.push_back({c, c->sortingOrder(), go->transform()->root()->GetSiblingIndex(), go->GetInstanceID()});
    }
    // Lower sorting order goes first and so ends up underneath; equal orders follow the place of
    // their root object among its siblings. The instance id settles what is left, because
    // std::sort does not keep equal elements in order and overlapping canvases could otherwise
    // swap.
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.sibling != b.sibling)
            return a.sibling < b.sibling;
        return a.serial < b.serial;
    });
    for (const Root& r : roots)
        Visit(r.canvas->gameObject(), UiLayout::RootFrame(*r.canvas, w, h), {}, {}, false);
}

// Goes through the nodes from last to first, so the first match is the topmost one. Without `all`
// it stops there; with it, every match is collected, topmost first. A node that does not block
// raycasts is passed over and lets the pointer through to what is beneath.
GameObject* UiSystem::Raycast(Vector2 screen, std::vector<GameObject*>* all)
{
    LayoutIfDirty();
    // The point is needed in both senses: y down for the clip, y up for the element's transform.
    Vector2 window(screen.x, Input::screenHeight() - screen.y);
    for (size_t i = nodes.size(); i-- > 0;)
    {
        const UiNode& n = nodes[i];
        if (!n.graphic || !n.graphic->raycastTarget() || !n.blocksRaycasts)
            continue;
        if (n.clipped && !Inside(n.clip, window))
            continue;
        Vector2 local;
        // Tested in the element's own frame, so a rotated element is hit by its true shape. A
        // transform that cannot be inverted catches nothing.
        if (!n.frame.toScreen.Invert(screen, local) || !Inside(n.frame.rect, local))
            continue;
        if (!all)
            return n.go;
        all->push_back(n.go);
    }
    return all && !all->empty() ? all->front() : nullptr;
}

const UiNode* UiSystem::NodeOf(const GameObject* go) const
{
    for (const UiNode& n : nodes)
        if (n.go == go)
            return &n;
    return nullptr;
}

PointerEventData UiSystem::Data(const PointerState& st, GameObject* hit) const
{
    PointerEventData d;
    d.pointerId = st.id;
    d.position = st.position;
    d.pressPosition = st.pressPosition;
    d.hit = hit;
    d.pressHit = st.rawPress.Get();
    d.pointerPress = st.press.Get();
    d.pointerDrag = st.drag.Get();
    d.pointerEnter = st.hovered.empty() ? nullptr : st.hovered.front().Get();
    d.dragging = st.dragging;
    d.eligibleForClick = st.eligibleForClick;
    d.useDragThreshold = st.useDragThreshold;
    d.clickCount = 1;
    return d;
}

// Calls every enabled component of this one object that handles I; finding a parent that does is
// FindHandler's job. The handlers share `data`, so what one writes is seen by the next and by the
// caller. True means a handler was found, even if an earlier one switched it off before its turn.
template <class I, class Arg> bool UiSystem::Execute(GameObject* go, void (I::*method)(Arg), PointerEventData& data)
{
    if (!go)
        return false;
    // A handler may add or remove components or objects: call a snapshot, through handles.
    std::vector<Ref<Component>> handlers;
    for (Component* c : go->Components())
        if (dynamic_cast<I*>(c) && c->isActiveAndEnabled())
            handlers.emplace_back(c);
    for (const Ref<Component>& r : handlers)
    {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        (dynamic_cast<I*>(c)->*method)(data);
        m_Dirty = true;
    }
    return !handlers.empty();
}

void UiSystem::Hover(PointerState& st, GameObject* hit)
{
    // Still over the same thing (the usual case for a resting mouse): nothing to tell anyone.
    if (st.hovered.empty() ? hit == nullptr : st.hovered.front().Get() == hit)
    {
        // The front object matching is not enough: a parent may have changed while the pointer
        // rested. The whole chain is compared, and it must end at the same point on both sides.
        bool same = true;
        GameObject* g = hit;
        for (const Ref<GameObject>& r : st.hovered)
        {
            same = same && r.Get() == g;
            g = g ? g->Parent() : nullptr;
        }
        if (same && !g)
            return;
    }
    std::vector<GameObject*> now;
    for (GameObject* g = hit; g; g = g->Parent())
        now.push_back(g);
    PointerEventData d = Data(st, hit);
    std::vector<Ref<GameObject>> old = std::move(st.hovered);
    // The new chain is stored before any handler runs. Exits go out first, then enters, and only
    // to objects in one chain but not in the other: moving from an icon to a label on the same
    // button tells the icon and the label, while the button hears nothing.
    st.hovered.clear();
    for (GameObject* g : now)
        st.hovered.emplace_back(g);
    for (const Ref<GameObject>& r : old)
        if (GameObject* g = r.Get(); g && std::find(now.begin(), now.end(), g) == now.end())
            Execute(g, &IPointerExitHandler::OnPointerExit, d);
    for (GameObject* g : now)
        if (std::find(old.begin(), old.end(), Ref<GameObject>(g)) == old.end())
            Execute(g, &IPointerEnterHandler::OnPointerEnter, d);
}

void UiSystem::Press(PointerState& st)
{
    GameObject* hit = Raycast(st.position);
    st.pressPosition = st.position;
    st.rawPress = hit;
    st.press = nullptr;
    st.drag = nullptr;
    st.pressed = true;
    st.dragging = false;
    st.eligibleForClick = true;
    st.useDragThreshold = true;
    Hover(st, hit);
    if (!hit)
        return;
    Ref<GameObject> hitRef(hit);
    PointerEventData d = Data(st, hit);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    Execute(down, &IPointerDownHandler::OnPointerDown, d);
    // OnPointerDown may have destroyed the object that was hit, so it is fetched again through its
    // handle before the search for click and drag handlers.
    hit = hitRef.Get();
    // An object that handles clicks but not presses is remembered here too, otherwise Release
    // would have nothing to match its click against.
    st.press = down ? down : (hit ? FindHandler<IPointerClickHandler>(hit) : nullptr);
    st.drag = hit ? FindHandler<IDragHandler>(hit) : nullptr;
    if (GameObject* drag = st.drag.Get())
    {
        PointerEventData dd = Data(st, hit);
        Execute(drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, dd);
        // The drag handler may have changed this in `dd`. TrackControl clears it, so its drag
        // begins with the next move, however small.
        st.useDragThreshold = dd.useDragThreshold;
    }
}

void UiSystem::Move(PointerState& st)
{
    Vector2 delta = st.pendingDelta;
    // The mouse's hover stands still between press and release, and Release brings it up to date;
    // a finger's follows it all the time.
    if (st.id != -1)
        Hover(st, Raycast(st.position));
    GameObject* drag = st.drag.Get();
    if (!drag)
        return;
    if (!st.dragging)
    {
        // Measured from where the press began, so slow movement adds up. With a threshold of 10
        // and a press at x 100, a move to 106 waits and one to 110 starts the drag. OnBeginDrag
        // then gets the delta of that last step, 4, not the whole 10.
        if (st.useDragThreshold && Vector2::Distance(st.pressPosition, st.position) < dragThreshold)
            return;
        PointerEventData d = Data(st, Raycast(st.position));
        d.delta = delta;
        Execute(drag, &IBeginDragHandler::OnBeginDrag, d);
        st.dragging = true;
        // Dragging away from a control that is not the dragged one takes the press from it.
        if (GameObject* press = st.press.Get(); press && press != drag)
        {
            PointerEventData u = Data(st, d.hit);
            Execute(press, &IPointerUpHandler::OnPointerUp, u);
            // With no press left, Release sends this control neither a second up nor a click.
            st.press = nullptr;
            st.eligibleForClick = false;
        }
    }
    // Read again because OnBeginDrag may have destroyed the object. The first OnDrag follows in
    // the same step as OnBeginDrag.
    if (GameObject* target = st.drag.Get())
    {
        PointerEventData d = Data(st, Raycast(st.position));
        d.delta = delta;
        d.dragging = true;
        Execute(target, &IDragHandler::OnDrag, d);
    }
}

// The order is up, click, end of drag, and the state is cleared only afterwards so that each
// handler still sees the press it belongs to. A cancelled pointer gets the up and the end of its
// drag, but no click.
void UiSystem::Release(PointerState& st, bool cancel)
{
    GameObject* hit = Raycast(st.position);
    Ref<GameObject> hitRef(hit);
    PointerEventData d = Data(st, hit);
    if (GameObject* press = st.press.Get())
        Execute(press, &IPointerUpHandler::OnPointerUp, d);
    hit = hitRef.Get();
    GameObject* clickTarget = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
    // A click needs the release to lead to the same object as the press. Pressing a button's label
    // and letting go over its icon still counts, since both searches climb to the button.
    if (!cancel && st.eligibleForClick && st.press.Get() && st.press.Get() == clickTarget)
    {
        PointerEventData c = Data(st, hit);
        Execute(clickTarget, &IPointerClickHandler::OnPointerClick, c);
    }
    if (GameObject* drag = st.drag.Get(); drag && st.dragging)
    {
        PointerEventData e = Data(st, hitRef.Get());
        Execute(drag, &IEndDragHandler::OnEndDrag, e);
    }
    st.pressed = false;
    st.dragging = false;
    st.eligibleForClick = false;
    st.press = nullptr;
    st.drag = nullptr;
    st.rawPress = nullptr;
    // A lifted finger is over nothing, so everything it hovered gets an exit; the mouse stays over
    // what it was released on.
    Hover(st, st.id == -1 ? hitRef.Get() : nullptr);
}

void UiSystem::PollInput()
{
    Layout();
    int h = Input::screenHeight();
    for (Vector2 tap : taps)
    {
        // Down and up are fed together, so a tap is complete within one step. The ids run through
        // 1024 values, which gives neighbouring taps different pointers. Scripted fingers start
        // above that range and cannot collide with taps.
        int id = kScriptedFingerBase + (m_NextTap++ % 1024);
        // The feed counts y from the top: a tap at y 100 on a screen 600 high goes in as 500.
        InputFeed::FingerDown(id, tap.x, h - tap.y);
        InputFeed::FingerUp(id);
    }
    taps.clear();
    for (const ScriptedFinger& f : fingers)
    {
        int id = kScriptedFingerBase + 1024 + f.id;
        if (f.phase == 0)
            InputFeed::FingerDown(id, f.at.x, h - f.at.y);
        else if (f.phase == 1)
            InputFeed::FingerMove(id, f.at.x, h - f.at.y);
        else
            InputFeed::FingerUp(id);
    }
    fingers.clear();

    m_Events = Input::FramePointerEvents();
    for (const PointerInput& ev : m_Events)
    {
        PointerState& st = pointers[ev.pointerId];
        st.id = ev.pointerId;
        switch (ev.type)
        {
        case PointerInput::Type::Down:
            Flush(st);
            // Treated as cancelled, so the control gets its up but no click it did not earn.
            if (st.pressed)
                Release(st, true); // the up of the last press never came
            st.position = ev.position;
            Press(st);
            break;
        case PointerInput::Type::Move:
            // Moves are only added up here. Positions 10, 14 and 20 in one frame reach the drag
            // handler as a single step of 10.
            st.pendingDelta += ev.position - st.position;
            st.position = ev.position;
            st.moved = true;
            break;
        case PointerInput::Type::Up:
        case PointerInput::Type::Cancel:
            Flush(st);
            st.position = ev.position;
            if (st.pressed)
                Release(st, ev.type == PointerInput::Type::Cancel);
            break;
        }
    }
    for (auto& [id, st] : pointers)
        Flush(st);

    // Done every frame even if the mouse rests, because an element can move, appear or vanish
    // beneath it. If the mouse is gone, whatever it last hovered gets its exits instead.
    if (Input::mousePresent())
    {
        PointerState& mouse = pointers[-1];
        mouse.id = -1;
        if (!mouse.pressed)
        {
            mouse.position = Input::realMousePosition();
            Hover(mouse, Raycast(mouse.position));
        }
        Vector2 wheel = Input::mouseScrollDelta();
        if (wheel != Vector2())
        {
            GameObject* hit = Raycast(Input::realMousePosition());
            // The wheel goes to the nearest object upwards that handles scrolling, so a list
            // scrolls with the pointer over one of its rows.
            if (GameObject* target = hit ? FindHandler<IScrollHandler>(hit) : nullptr)
            {
                PointerEventData d = Data(mouse, hit);
                d.scrollDelta = wheel;
                Execute(target, &IScrollHandler::OnScroll, d);
            }
        }
    }
    else if (auto it = pointers.find(-1); it != pointers.end() && !it->second.pressed && !it->second.hovered.empty())
        Hover(it->second, nullptr);

    // Fingers that are up have nothing more to say.
    for (auto it = pointers.begin(); it != pointers.end();)
        it = (it->first != -1 && !it->second.pressed) ? pointers.erase(it) : std::next(it);
}

void UiSystem::Draw()
{
    // Laid out again because objects may have changed since the input step.
    Layout();
    list.Clear();
    int h = Input::screenHeight();
    for (const UiNode& n : nodes)
    {
        // Skipped for drawing only. These nodes stay in the list, so a fully transparent graphic
        // or a hidden mask graphic can still catch the pointer.
        if (!n.graphic || !n.drawGraphic || n.alpha <= 0.0f)
            continue;
        // Nothing can show through an empty clip. It must not be passed on either, since an empty
        // rectangle is also how an unclipped element is handed to the context below.
        if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0))
            continue;
        UiDrawContext ctx;
        ctx.list = &list;
        ctx.toScreen = n.frame.toScreen;
        ctx.rect = n.frame.rect;
        ctx.multiply = Color(1, 1, 1, n.alpha);
        ctx.clip = n.clipped ? n.clip : Rect{};
        ctx.screenHeight = h;
        ctx.scratch = &m_Scratch;
        n.graphic->Populate(ctx);
    }
    // The renderer keeps its own copy for the frame; ours keeps its buffers for the next one.
    // An empty list is handed over too: this frame's interface is nothing.
    Graphics::SubmitOverlay(list);
}

// Forgets pointers without sending ups or exits. The drag threshold and the registration are left
// as they are.
void UiSystem::Reset()
{
    nodes.clear();
    list.Clear();
    taps.clear();
    fingers.clear();
    pointers.clear();
    m_Dirty = true;
}

// An object counts as being within itself.
bool Within(const GameObject* go, const GameObject* ancestor)
{
    for (const GameObject* g = go; g; g = g->Parent())
        if (g == ancestor)
            return true;
    return false;
}
} // namespace

void RegisterUiTypes()
{
    ComponentTypes::Register<Canvas>();
    ComponentTypes::Register<RectTransform>();
    ComponentTypes::Register<CanvasGroup>();
    ComponentTypes::Register<Image>();
    ComponentTypes::Register<Text>();
    ComponentTypes::Register<Selectable>();
    ComponentTypes::Register<Button>();
    ComponentTypes::Register<Scrollbar>();
    ComponentTypes::Register<Slider>();
    ComponentTypes::Register<Toggle>();
    ComponentTypes::Register<ToggleGroup>();
    ComponentTypes::Register<RectMask2D>();
    ComponentTypes::Register<Mask>();
    ComponentTypes::Register<EventTrigger>();

    // These names, together with the component type, are what content files write in a persistent
    // call, so changing one breaks the content that uses it. Two types may share a name, as
    // Scrollbar and Slider do with SetValue.
    UiMethods::Register<Button>("Press", &Button::Press);
    UiMethods::Register<Selectable>("SetInteractable", &Selectable::SetInteractable);
    UiMethods::Register<Scrollbar>("SetValue", &Scrollbar::SetValue);
    UiMethods::Register<Slider>("SetValue", &Slider::SetValue);
    UiMethods::Register<Toggle>("SetIsOn", &Toggle::SetIsOn);
    UiMethods::Register<Text>("SetText", &Text::SetText);
    UiMethods::Register<Image>("SetFillAmount", &Image::SetFillAmount);
    UiMethods::Register<Image>("SetNativeSize", &Image::SetNativeSize);
    UiMethods::Register<Image>("SetAlpha", &Image::SetAlpha);
    UiMethods::Register<Text>("SetAlpha", &Text::SetAlpha);
    UiMethods::Register<CanvasGroup>("SetAlpha", &CanvasGroup::SetAlpha);
    UiMethods::Register<CanvasGroup>("SetInteractable", &CanvasGroup::SetInteractable);
    UiMethods::Register<CanvasGroup>("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    UiMethods::Register<RectTransform>("SetAsLastSibling", &RectTransform::SetAsLastSibling);
}

namespace UI
{
void Init()
{
    UiSystem& s = Sys();
    // A second Init must not add the system twice, or each frame's input and drawing would run
    // twice.
    if (s.registered)
        return;
    World::AddSystem(&s);
    s.registered = true;
}

void Shutdown()
{
    UiSystem& s = Sys();
    if (s.registered)
        World::RemoveSystem(&s);
    s.registered = false;
    // Queued taps and half-finished presses are dropped, so a later Init does not replay them.
    s.Reset();
}

bool IsRunning() { return Sys().registered; }

GameObject* FindByName(std::string_view nameOrPath)
{
    UiSystem& s = Sys();
    s.Layout();
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos)
    {
        // "HUD/Menu/Play" looks for an active root object "HUD" and then for "Menu/Play" beneath
        // it, trying the next root of that name if this one lacks it. A path can reach an active
        // object that is on no canvas.
        std::string_view first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
        for (GameObject* go : World::AllObjects())
        {
            if (go->Parent() || go->GetName() != first || !go->activeInHierarchy())
                continue;
            if (Transform* t = go->transform()->Find(rest); t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
        return nullptr;
    }
    // A bare name is sought only among the laid-out nodes, from the top down, so of several with
    // one name the topmost is found.
    for (size_t i = s.nodes.size(); i-- > 0;)
        if (s.nodes[i].go->GetName() == nameOrPath)
            return s.nodes[i].go;
    return nullptr;
}

// Gives the element's centre on screen if a tap there would reach it; otherwise nothing, with the
// first failing check described in `why`. CanPress and Press both rest on it, so they agree on
// what can be pressed.
std::optional<Vector2> TapPoint(GameObject* element, std::string* why)
{
    UiSystem& s = Sys();
    auto fail = [&](std::string reason) -> std::optional<Vector2> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    if (!element)
        return fail("no element given");
    const std::string& name = element->GetName();
    if (!element->activeInHierarchy())
        return fail("\"" + name + "\" is not active");
    s.Layout();
    const UiNode* n = s.NodeOf(element);
    if (!n)
        return fail("\"" + name + "\" is not shown on any enabled canvas");
    if (Selectable* sel = element->GetComponent<Selectable>(); sel && !sel->IsUsable())
        return fail("\"" + name + "\" is not interactable");
    const Rect& r = n->frame.rect;
    Vector2 centre = n->frame.toScreen.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    GameObject* hit = s.Raycast(centre);
    // A hit on a child counts, such as the label covering a button, and so does a hit on a parent,
    // when the element has no graphic of its own to catch the pointer. Anything else is covering
    // it.
    if (!hit || !(Within(hit, element) || Within(element, hit)))
        return fail(
            "\"" + name + "\" would not get the tap: " +
            (hit ? "\"" + hit->GetName() + "\" is on top of it" : std::string("nothing catches the pointer there")));
    return centre;
}

bool CanPress(GameObject* element, std::string* why) { return TapPoint(element, why).has_value(); }

bool CanPress(std::string_view nameOrPath, std::string* why)
{
    GameObject* go = FindByName(nameOrPath);
    if (!go)
    {
        if (why)
            *why = "no active element \"" + std::string(nameOrPath) + "\"";
        return false;
    }
    return CanPress(go, why);
}

bool Press(GameObject* element)
{
    std::string why;
    std::optional<Vector2> centre = TapPoint(element, &why);
    if (!centre)
    {
        Debug::LogWarning("UI::Press: " + why);
        return false;
    }
    // Only queued: the next PollInput delivers it, so on return no click handler has run yet. The
    // point is fixed now and does not follow the element if it moves before then.
    Sys().taps.push_back(*centre);
    return true;
}

bool Press(std::string_view nameOrPath)
{
    GameObject* go = FindByName(nameOrPath);
    if (!go)
    {
        Debug::LogWarning("UI::Press: no active element \"" + std::string(nameOrPath) + "\"");
        return false;
    }
    return Press(go);
}

// Unlike Press, this checks nothing: the tap goes to whatever is there when it is delivered, or to
// nothing.
void PressAt(Vector2 screen) { Sys().taps.push_back(screen); }

void FingerDown(int finger, Vector2 screen) { Sys().fingers.push_back({finger, 0, screen}); }
void FingerMove(int finger, Vector2 screen) { Sys().fingers.push_back({finger, 1, screen}); }
// The place is left empty because an up is fed without one; the finger lifts where it last was.
void FingerUp(int finger) { Sys().fingers.push_back({finger, 2, {}}); }

GameObject* Raycast(Vector2 screen)
{
    Sys().Layout();
    return Sys().Raycast(screen);
}

std::vector<GameObject*> RaycastAll(Vector2 screen)
{
    std::vector<GameObject*> out;
    Sys().Layout();
    Sys().Raycast(screen, &out);
    return out;
}

bool IsPointerOverUI(int pointerId)
{
    UiSystem& s = Sys();
    Vector2 p;
    // The mouse always has a position, but a finger has one only while it is among the current
    // touches; an unknown id is over nothing.
    if (pointerId == -1)
        p = Input::realMousePosition();
    else
    {
        bool found = false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == pointerId)
            {
                p = t.position;
                found = true;
            }
        if (!found)
            return false;
    }
    s.Layout();
    return s.Raycast(p) != nullptr;
}

float dragThreshold() { return Sys().dragThreshold; }
// At 0 a drag starts with the first move, since no distance is below it.
void SetDragThreshold(float pixels) { Sys().dragThreshold = std::max(0.0f, pixels); }

const DrawList2D& LastDrawList() { return Sys().list; }
// Runs the whole input step at once, including taps and fingers still queued.
void ProcessInputNow() { Sys().PollInput(); }
void DrawNow() { Sys().Draw(); }
} // namespace UI
} // namespace sky
