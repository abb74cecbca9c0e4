/*
 * Feeds pointer input through the interface a frame at a time and checks which element receives
 * it. A test builds a canvas with the fixture's helpers, queues presses, moves and releases, then
 * runs a frame, because queued changes reach InputFeed when the world ticks. Outcomes are read
 * from a recorder's log, from counters that button listeners increment, or from a button's
 * selection state and tint. The default window equals the canvas reference size, so canvas units
 * and screen pixels match and an element's anchored position can be passed straight to Centre.
 */
#include "UiTestSupport.h"

#include "engine/ui/PointerEvents.h"

namespace sky::test
{
namespace
{
// Writes every pointer event it gets as "<event>:<pointer id>".
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler
{
public:
    SKY_COMPONENT(PointerRecorder)
    std::vector<std::string> log;
    Vector2 dragged;  // sum of drag deltas
    Vector2 lastSeen; // position of the last event
    // The id goes into the log so that a test with several fingers can tell whose event arrived.
    // The position is overwritten by each event, so after a drag it holds where the last one took
    // place.
    void Note(const char* what, const PointerEventData& e)
    {
        log.push_back(std::string(what) + ":" + std::to_string(e.pointerId));
        lastSeen = e.position;
    }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    // Summing the deltas shows whether a move was lost or counted twice: the total must equal the
    // distance the pointer travelled.
    void OnDrag(const PointerEventData& e) override
    {
        Note("drag", e);
        dragged += e.delta;
    }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

using Log_ = std::vector<std::string>;

using PointerTest = UiTest;

TEST_F(PointerTest, TheTopmostAcceptingElementIsHit)
{
    struct Case
    {
        const char* what;
        // Runs after the canvas, A and B exist and before the raycast, so each case states just
        // its difference from the common layout.
        std::function<void(GameObject* canvas, Image* a, Image* b)> setup;
        const char* expected; // name of the element hit, or "" for none
    };
    // In the common layout A spans x 860 to 1060 and B 880 to 1080, so both cover the tested point
    // at 960. B is made later and wins unless the setup changes something.
    const Case cases[] = {
        {"the later sibling is on top", [](GameObject*, Image*, Image*) {}, "B"},
        {"made last sibling", [](GameObject*, Image* a, Image*) { a->rectTransform()->SetAsLastSibling(); }, "A"},
        {"raycast target off lets the pointer through",
         [](GameObject*, Image*, Image* b) { b->SetRaycastTarget(false); }, "A"},
        {"an invisible image still catches it", [](GameObject*, Image*, Image* b) { b->SetAlpha(0.0f); }, "B"},
        {"inactive objects are ignored", [](GameObject*, Image*, Image* b) { b->gameObject()->SetActive(false); }, "A"},
        {"a disabled graphic is ignored", [](GameObject*, Image*, Image* b) { b->SetEnabled(false); }, "A"},
        {"a disabled canvas is ignored",
         [](GameObject*, Image* a, Image*) {
             // A has to be raised first. Left below B it would lose anyway, and the disabled
             // canvas would prove nothing.
             a->rectTransform()->SetAsLastSibling();
             a->gameObject()->AddComponent<Canvas>()->SetEnabled(false);
         },
         "B"},
        {"a disabled root canvas hides everything",
         [](GameObject* canvas, Image*, Image*) { canvas->GetComponent<Canvas>()->SetEnabled(false); }, ""},
        {"a group that does not block raycasts lets them through",
         [](GameObject*, Image*, Image* b) { b->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "A"},
        {"a group above switches blocking off for everything below",
         [](GameObject* canvas, Image*, Image*) { canvas->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, ""},
        {"a canvas sorted above wins",
         [](GameObject*, Image*, Image*) {
             GameObject* top = MakeCanvas("Top");
             top->GetComponent<Canvas>()->SetSortingOrder(1);
             MakeImage("C", top, {0, 0}, {50, 50});
             // Puts the new canvas before the other one in the hierarchy, so that C's win has to
             // come from the sorting order and not from being created last.
             top->transform()->SetAsFirstSibling();
         },
         "C"},
        {"outside every rectangle nothing is hit",
         [](GameObject*, Image* a, Image* b) {
             // With a half width of 100, A now covers offsets 400 to 600 and B -600 to -400, so
             // the centre lies in neither.
             a->rectTransform()->SetAnchoredPosition({500, 0});
             b->rectTransform()->SetAnchoredPosition({-500, 0});
         },
         ""},
        {"scaled to nothing",
         [](GameObject*, Image* a, Image* b) {
             // A's pivot is its middle, so it collapses onto exactly the point that is tested. A
             // rectangle without area must not count as hit even there.
             a->transform()->SetLocalScale({});
             b->transform()->SetLocalScale({});
         },
         ""},
    };
    for (const Case& c : cases)
    {
        // Objects of the previous case would otherwise still be raycast, and Find could return an
        // old A or B.
        World::Clear();
        GameObject* canvas = MakeCanvas();
        Image* a = MakeImage("A", canvas, {0, 0}, {200, 200});
        Image* b = MakeImage("B", canvas, {20, 0}, {200, 200});
        c.setup(canvas, a, b);
        // No frame has run since the setup, so the raycast has to see the changed hierarchy, flags
        // and positions without waiting for a tick.
        GameObject* hit = UI::Raycast(Centre());
        EXPECT_EQ(hit ? hit->GetName() : std::string(), c.expected) << c.what;

        // A tap goes to the same element.
        std::vector<std::pair<std::string, PointerRecorder*>> recorders;
        // Every candidate that is found gets a recorder, not just the expected one, so a tap that
        // reaches the wrong element shows up. C exists in one case and is skipped in the others.
        for (const char* name : {"A", "B", "C"})
            if (GameObject* go = GameObject::Find(name))
                recorders.emplace_back(name, go->AddComponent<PointerRecorder>());
        Tap(Centre());
        // Names are joined, so a tap delivered to both elements gives "AB", which matches no
        // expected value.
        std::string got;
        for (auto& [name, r] : recorders)
            if (!r->log.empty())
                got += name;
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(PointerTest, AClickNeedsDownAndUpOnTheSameButton)
{
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Ok", canvas, {0, 0}, {200, 100}, &clicks);
    Tap(Centre());
    EXPECT_EQ(clicks, 1);

    // The button reaches 100 px to either side of the centre, so a release at 400 is well outside
    // it. The frames in between make press, move and release arrive separately.
    Down(3, Centre());
    Frame();
    MoveTo(3, Centre({400, 0}));
    Frame();
    Up(3);
    Frame();
    EXPECT_EQ(clicks, 1) << "released off the button";

    // The mouse works the same way as a finger.
    Down(-1, Centre());
    // The press with id -1 is fed here as a mouse move followed by the left button, so the mouse
    // is in place before it presses.
    Frame();
    Up(-1);
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ADisabledButtonIgnoresClicksAndStillCatchesThem)
{
    GameObject* canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton("Below", canvas, {0, 0}, {200, 100}, &below);
    // Same rectangle as the button before it but made later, so it lies on top and receives the
    // tap.
    Button* b = MakeButton("Above", canvas, {0, 0}, {200, 100}, &above);
    b->SetInteractable(false);
    Tap(Centre());
    EXPECT_EQ(above, 0);
    // A disabled button still blocks the pointer; a tap falling through would have raised this
    // counter.
    EXPECT_EQ(below, 0);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().disabledColor);
    EXPECT_FALSE(b->Press());
    EXPECT_EQ(above, 0);

    // Switching it back on shows that the flag caused the zero above and not the layout.
    b->SetInteractable(true);
    Tap(Centre());
    EXPECT_EQ(above, 1);
}

TEST_F(PointerTest, CanvasGroupsSwitchControlsBeneathThem)
{
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {600, 400});
    CanvasGroup* outer = panel->AddComponent<CanvasGroup>();
    GameObject* inner = MakeBox("Inner", panel, {0, 0}, {600, 400});
    CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* button = MakeButton("Fire", inner, {0, 0}, {200, 100}, &clicks);

    // The button sits two levels below this group, so the setting has to pass through the inner
    // group, which itself allows interaction.
    outer->SetInteractable(false);
    Tap(Centre());
    EXPECT_EQ(clicks, 0) << "a group above that is not interactable";
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);

    // The search up the parents now ends at the inner group, so the outer group's setting no
    // longer reaches the button.
    innerGroup->SetIgnoreParentGroups(true);
    Tap(Centre());
    EXPECT_EQ(clicks, 1) << "a nearer group that ignores the groups above";

    innerGroup->SetIgnoreParentGroups(false);
    outer->SetInteractable(true);
    // The outer group is off while the inner one changes, then on again. The button must end up
    // with the final state: outer enabled and interactable, inner not.
    outer->SetEnabled(false);
    innerGroup->SetInteractable(false);
    outer->SetEnabled(true);
    Tap(Centre());
    EXPECT_EQ(clicks, 1) << "the nearer group alone switches it off";
}

TEST_F(PointerTest, ADragStaysWithTheElementThatBeganIt)
{
    GameObject* canvas = MakeCanvas();
    auto* rec = MakeImage("Stick", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<PointerRecorder>();
    auto* other = MakeImage("Other", canvas, {300, 0}, {100, 100})->gameObject()->AddComponent<PointerRecorder>();

    Down(4, Centre());
    Frame();
    // Five moves of 60 px, at 60, 120, 180, 240 and 300. The first already leaves the 100 px wide
    // element, and the last ends on the centre of the other one.
    for (int x = 60; x <= 300; x += 60)
    {
        MoveTo(4, Centre({static_cast<float>(x), 0}));
        Frame();
    }
    Up(4);
    Frame();

    // The first move yields both "begin" and "drag", so five moves give five drags. On release
    // "up" comes before "end", and no "click" follows because a drag took place.
    Log_ want = {"down:4", "begin:4", "drag:4", "drag:4", "drag:4", "drag:4", "drag:4", "up:4", "end:4"};
    EXPECT_EQ(rec->log, want);
    // 5 x 60 = 300: the move that began the drag is counted too.
    EXPECT_EQ(rec->dragged, Vector2(300, 0));
    EXPECT_EQ(rec->lastSeen, Centre({300, 0}));
    EXPECT_TRUE(other->log.empty()) << "the pointer ended over it, but the drag was not its";
}

TEST_F(PointerTest, SmallMovesDoNotBeginADragUnlessTheElementAsksForIt)
{
    GameObject* canvas = MakeCanvas();
    auto* rec = MakeImage("Surface", canvas, {0, 0}, {400, 400})->gameObject()->AddComponent<PointerRecorder>();
    Down(1, Centre());
    Frame();
    MoveTo(1, Centre({6, 0}));
    Frame();
    Up(1);
    Frame();
    // The press stays a click because no drag began, so "click" follows "up" and there is no
    // "begin" or "end".
    EXPECT_EQ(rec->log, (Log_{"down:1", "up:1", "click:1"})) << "6 px is under the drag threshold";
}

TEST_F(PointerTest, TwoFingersDragTwoElementsAtOnce)
{
    GameObject* canvas = MakeCanvas();
    auto* stick = MakeImage("Stick", canvas, {-600, 0}, {200, 200})->gameObject()->AddComponent<PointerRecorder>();
    auto* throttle = MakeImage("Throttle", canvas, {600, 0}, {200, 200})->gameObject()->AddComponent<PointerRecorder>();

    // Both presses land in the same frame, so each finger needs its own record of what it pressed.
    Down(10, Centre({-600, 0}));
    Down(11, Centre({600, 0}));
    Frame();
    // Four steps of (20, -10) add up to (80, -40) for the first finger. The second climbs 30 a
    // step to 120, which is already beyond the throttle's half height of 100, yet its drag goes
    // on.
    for (int i = 1; i <= 4; ++i)
    {
        MoveTo(10, Centre({-600.0f + 20 * i, -10.0f * i}));
        MoveTo(11, Centre({600, 30.0f * i}));
        Frame();
    }
    // Lifting one finger must end that finger's drag alone; the other then moves from 120 to 150,
    // which completes its total.
    Up(10);
    Frame();
    MoveTo(11, Centre({600, 150}));
    Frame();
    Up(11);
    Frame();

    EXPECT_EQ(stick->dragged, Vector2(80, -40));
    EXPECT_EQ(throttle->dragged, Vector2(0, 150));
    // The part after the colon is the pointer id. A foreign id here would mean that the two drags
    // had been mixed up.
    for (const std::string& e : stick->log)
        EXPECT_EQ(e.substr(e.find(':') + 1), "10") << e;
    for (const std::string& e : throttle->log)
        EXPECT_EQ(e.substr(e.find(':') + 1), "11") << e;
    EXPECT_EQ(stick->log.back(), "end:10");
    EXPECT_EQ(throttle->log.back(), "end:11");
}

TEST_F(PointerTest, EventsGoToTheNearestParentThatHandlesThem)
{
    GameObject* canvas = MakeCanvas();
    Image* base = MakeImage("Base", canvas, {0, 0}, {300, 300});
    // The knob covers the tapped point but has no handlers, so down, up and click must each climb
    // to this parent.
    auto* rec = base->gameObject()->AddComponent<PointerRecorder>();
    MakeImage("Knob", base->gameObject(), {0, 0}, {80, 80}); // on top, no handlers of its own
    Tap(Centre());
    EXPECT_EQ(rec->log, (Log_{"down:1", "up:1", "click:1"}));
}

TEST_F(PointerTest, DraggingOffAButtonHandsThePressToTheDragSurface)
{
    GameObject* canvas = MakeCanvas();
    auto* surface = MakeImage("Surface", canvas, {0, 0}, {1000, 800})->gameObject()->AddComponent<PointerRecorder>();
    int clicks = 0;
    // The button is a child of the surface, so a drag it does not handle can be passed up to the
    // surface.
    MakeButton("Button", surface->gameObject(), {0, 0}, {200, 100}, &clicks);
    Down(2, Centre());
    Frame();
    // 30 px is still inside the button, whose half width is 100. It is the drag that takes the
    // press away, not leaving the rectangle.
    MoveTo(2, Centre({30, 0}));
    Frame();
    // Returning to the start makes the release happen over the button, where it would click if the
    // press were still held.
    MoveTo(2, Centre({0, 0}));
    Frame();
    Up(2);
    Frame();
    EXPECT_EQ(clicks, 0);
    // The surface sees no "down" or "up", since the press belonged to the button. It joins at
    // "begin" and gets one "drag" for each of the two moves.
    EXPECT_EQ(surface->log, (Log_{"begin:2", "drag:2", "drag:2", "end:2"}));
}

TEST_F(PointerTest, TheMouseHighlightsWhatItIsOver)
{
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton("Ok", canvas, {0, 0}, {200, 100}, nullptr);
    Frame();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal) << "no mouse yet";
    MoveTo(-1, Centre());
    Frame();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().highlightedColor);
    Down(-1, Centre());
    Frame();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    // Release and move are queued for one frame, so the button has to go from pressed to normal
    // without a frame of its own for the highlight.
    Up(-1);
    MoveTo(-1, Centre({500, 0}));
    Frame();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().normalColor);
}

TEST_F(PointerTest, ScriptedTapsTakeThePathOfARealTap)
{
    GameObject* canvas = MakeCanvas();
    GameObject* bar = MakeBox("TopBar", canvas, {0, 300}, {800, 120});
    int pauses = 0, hidden = 0;
    MakeButton("Pause", bar, {300, 0}, {100, 100}, &pauses);
    Button* covered = MakeButton("Covered", canvas, {-500, 0}, {100, 100}, &hidden);
    // Made after the button and larger around the same centre, so it hides the button completely.
    MakeImage("Cover", canvas, {-500, 0}, {300, 300});

    // A bare name and a full path from the root must lead to the same object.
    EXPECT_EQ(UI::FindByName("Pause"), UI::FindByName("Canvas/TopBar/Pause"));
    ASSERT_TRUE(UI::Press("Canvas/TopBar/Pause"));
    EXPECT_EQ(pauses, 0) << "the tap is fed at the start of the next frame";
    Frame();
    EXPECT_EQ(pauses, 1);

    std::vector<std::string> warnings;
    // The sink keeps a reference to the vector above, so it must be removed before that vector
    // goes out of scope.
    int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Warning)
            warnings.emplace_back(m);
    });
    // Three refusals follow, each expected to log one warning: covered, unknown name, inactive.
    // The indices checked below rely on this order.
    EXPECT_FALSE(UI::Press(covered->gameObject()));
    EXPECT_FALSE(UI::Press("NoSuchButton"));
    covered->gameObject()->SetActive(false);
    EXPECT_FALSE(UI::Press(covered->gameObject()));
    // Removed before the ASSERT below, because a failed ASSERT returns at once and would leave the
    // sink pointing at a dead vector.
    Log::RemoveSink(sink);
    // Gives a tap that was queued despite the refusal the chance to arrive and raise the counter.
    Frame();
    EXPECT_EQ(hidden, 0);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("\"Cover\" is on top"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("NoSuchButton"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("not active"), std::string::npos) << warnings[2];
}

TEST_F(PointerTest, ClicksFromCodeAndFromTheEventItself)
{
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("Resume", canvas, {0, 0}, {100, 100}, &clicks);
    EXPECT_TRUE(b->Press());
    // Adds the second click: Press and Invoke each reach the listener once.
    b->onClick.Invoke();
    EXPECT_EQ(clicks, 2);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->Press()) << "an inactive button is not clicked";
    // Press looks at the button's state first, while the event does not, so the count rises to 3
    // although the object is inactive.
    b->onClick.Invoke();
    EXPECT_EQ(clicks, 3) << "invoking the event itself always calls the listeners";
    b->onClick.RemoveAllListeners();
    b->onClick.Invoke();
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, ACancelledTouchDoesNotClick)
{
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Ok", canvas, {0, 0}, {200, 100}, &clicks);
    Down(5, Centre());
    Frame();
    // Queued by hand because the fixture has no helper for cancelling. Going through the queue
    // makes it arrive after BeginFrame, like the other changes. The finger is still on the button,
    // where an ordinary release would click.
    m_Feeder.queue.push_back([] { InputFeed::FingerCancel(5); });
    Frame();
    EXPECT_EQ(clicks, 0);
}
} // namespace
} // namespace sky::test
