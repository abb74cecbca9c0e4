/*
 * Builds scroll bars, sliders, toggles, a button and an event trigger on a test canvas, works them
 * with simulated pointers and checks the values, handle places and events that result. Down,
 * MoveTo and Up are followed by Frame before the outcome is read, while Tap is followed directly
 * by the checks. Expected places are worked out by hand in screen pixels, y up, around a screen
 * centre of (960, 540). The later tests cover the event side: calls stored as names reach member
 * functions only after these are registered, and a listener may leave an event that is running.
 */
#include "UiTestSupport.h"

#include "engine/ui/EventTrigger.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMethods.h"

namespace sky::test
{
namespace
{
// A throttle-like scroll bar: its own work runs after the base drag handling.
class RecordingScrollbar : public Scrollbar
{
public:
    SKY_COMPONENT(RecordingScrollbar)
    std::vector<std::string> log;
    // The base call has to come first, because it turns the pointer's place into the new value
    // that the log line then reads. In the other order a drag from 0.5 to 0.75 would be logged as
    // 50.
    void OnDrag(const PointerEventData& e) override
    {
        Scrollbar::OnDrag(e);
        // Rounded, not cut off, so a float just below 0.75 still logs as 75 and the exact text
        // comparison holds.
        log.push_back("drag value " + std::to_string(static_cast<int>(std::lround(value() * 100))));
    }
    void OnEndDrag(const PointerEventData& e) override
    {
        // The base must have closed the drag before a subclass does its own end work. The log line
        // tests this: if isDragging() were still true here, the expected "end" would not match.
        Scrollbar::OnEndDrag(e);
        log.push_back(isDragging() ? "end still dragging" : "end");
    }
};

// A vertical track 400 high at the screen centre, handle a fifth of it.
struct VerticalBar
{
    GameObject* bar;
    RectTransform* handle;
};

// Builds the same track for Scrollbar or a subclass of it and hands the component back through
// out, typed as T, so a test can reach members such as log without a cast. The canvas must exist
// already.
template <class T> VerticalBar MakeVerticalScrollbar(GameObject* canvas, T** out)
{
    GameObject* bar = UiTest::MakeBox("Throttle", canvas, {0, 0}, {80, 400});
    bar->AddComponent<Image>()->SetColor(Color::Grey());
    // Anchored to all four sides with no margin, so the handle's range is the full 400 px of the
    // bar.
    GameObject* area = UiTest::MakeRect("Sliding Area", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* handle = UiTest::MakeRect("Handle", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    handle->AddComponent<Image>();
    T* s = bar->AddComponent<T>();
    s->SetDirection(Scrollbar::Direction::BottomToTop);
    // A size of 0.2 makes the handle 0.2 * 400 = 80 px high and leaves 400 - 80 = 320 px of
    // travel. The tests divide by this 320 to turn pixels into values.
    s->SetSize(0.2f);
    s->SetHandleRect(handle->GetComponent<RectTransform>());
    *out = s;
    return {bar, handle->GetComponent<RectTransform>()};
}

using ControlTest = UiTest;

TEST_F(ControlTest, ScrollbarHandleFollowsTheFingerAndSubclassesExtendTheDrag)
{
    GameObject* canvas = MakeCanvas();
    RecordingScrollbar* bar = nullptr;
    VerticalBar vb = MakeVerticalScrollbar(canvas, &bar);
    std::vector<float> seen;
    bar->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The listener is already attached, so this call gives the first entry in seen. The handle's
    // rectangle is up to date straight away, with no Frame between.
    bar->SetValue(0.5f);
    // Half way: the handle (80 high) spans 160..240 of the track, which starts at y 340.
    Rect r = vb.handle->screenRect();
    EXPECT_NEAR(r.y, 340 + 160, 1e-3f);
    EXPECT_NEAR(r.height, 80, 1e-3f);

    // Grab the handle 10 px above its centre and drag up 80 px: value + 80 / 320.
    Down(1, Centre({0, 10}));
    Frame();
    // The 30 px sideways are there on purpose: a vertical bar uses only the movement along its
    // track. Upwards the finger goes from 10 to 90, which is 80 / 320 = 0.25 of the travel.
    MoveTo(1, Centre({30, 90}));
    Frame();
    EXPECT_NEAR(bar->value(), 0.75f, 1e-4f);
    MoveTo(1, Centre({0, 500})); // far beyond the end
    Frame();
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    Up(1);
    Frame();
    EXPECT_EQ(bar->log, (std::vector<std::string>{"drag value 75", "drag value 100", "end"}));
    // The three are 0.5 from SetValue, then 0.75 and 1.0 from the two moves. Pressing the handle
    // and letting go leave the value alone and so must not notify.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 0.5f);

    // Pressing the track brings the handle's centre to the finger.
    Tap(Centre({0, -160}));
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
    // The press is at y 430, 90 px up the track. Less the half handle of 40 that leaves 50 px of
    // the 320 px travel.
    Tap(Centre({0, -110})); // just above the handle (340..420)
    EXPECT_NEAR(bar->value(), 50.0f / 320.0f, 1e-4f);
    Tap(Centre({0, 0}));
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);

    // Not while the controls are switched off.
    canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(Centre({0, 150}));
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
}

TEST_F(ControlTest, ScrollbarStepsAndDirections)
{
    GameObject* canvas = MakeCanvas();
    Scrollbar* bar = nullptr;
    VerticalBar vb = MakeVerticalScrollbar(canvas, &bar);
    // Five steps means five allowed values, not five gaps: 0, 0.25, 0.5, 0.75 and 1. So 0.3 * 4 =
    // 1.2 rounds to step 1, which is 0.25.
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    bar->SetDirection(Scrollbar::Direction::TopToBottom);
    bar->SetValue(0.0f);
    // At the top the 80 px handle covers 660..740, so its lower edge is 320 px above the start of
    // the track.
    EXPECT_NEAR(vb.handle->screenRect().y, 340 + 320, 1e-3f) << "value 0 is at the top";
    int calls = 0;
    bar->onValueChanged.AddListener([&](float) { ++calls; });
    // Two ways to stay silent: the first call changes the value without telling listeners, the
    // second sets the value already held, which is no change. The handle must still have moved to
    // the bottom end.
    bar->SetValueWithoutNotify(1.0f);
    bar->SetValue(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(vb.handle->screenRect().y, 340, 1e-3f);
}

TEST_F(ControlTest, SliderJumpsToThePressAndItsFillFollows)
{
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeBox("Volume", canvas, {0, 0}, {400, 40});
    go->AddComponent<Image>()->SetColor(Color::Grey()); // the track catches the pointer
    GameObject* fillArea = MakeRect("Fill Area", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* fill = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    GameObject* handleArea = MakeRect("Handle Area", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Both anchors lie at the left edge and the width is 20, so the handle has a fixed size and
    // the slider places its centre. Unlike the scroll bar's handle, it takes nothing off the
    // travel, which is the full 400 px.
    GameObject* handle = MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    handle->AddComponent<Image>();
    Slider* s = go->AddComponent<Slider>();
    s->SetMinValue(0);
    s->SetMaxValue(10);
    s->SetFillRect(fill->GetComponent<RectTransform>());
    s->SetHandleRect(handle->GetComponent<RectTransform>());

    // The track spans x 760..1160, so the press at 1060 is 300 / 400 = 0.75 of the way, or 7.5 on
    // the range 0 to 10.
    Tap(Centre({100, 0})); // three quarters along
    EXPECT_NEAR(s->value(), 7.5f, 1e-4f);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->screenRect().width, 300, 1e-3f);
    EXPECT_NEAR(handle->GetComponent<RectTransform>()->position().x, 760 + 300, 1e-3f);

    // Switching to whole numbers rounds the value already held, 7.5 to 8, without waiting for the
    // next change.
    s->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(s->value(), 8.0f);
    Image* img = fill->GetComponent<Image>();
    img->SetType(Image::Type::Filled);
    // The fill is the value's share of the range, 2 / 10 = 0.2, not the value itself.
    s->SetValue(2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.2f) << "a filled image shows the value as its fill";
}

// The slider's handle drags like the scroll bar's: grabbed off its centre, it keeps the grab
// point under the finger; reversed, the track runs the other way.
TEST_F(ControlTest, SliderHandleKeepsTheGrabPointAndReversesWithItsDirection)
{
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeBox("Volume", canvas, {0, 0}, {400, 40});
    go->AddComponent<Image>()->SetColor(Color::Grey());
    GameObject* handleArea = MakeRect("Handle Area", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* handle = MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    handle->AddComponent<Image>();
    Slider* s = go->AddComponent<Slider>();
    s->SetMinValue(0);
    s->SetMaxValue(10);
    s->SetHandleRect(handle->GetComponent<RectTransform>());
    s->SetValue(7.5f); // the handle's centre 100 px right of the track's

    // The handle is 20 px wide and centred on x 1060, so a press at 1065 lands on it and starts a
    // grab. A press beside it would make the slider jump.
    Down(1, Centre({105, 0})); // 5 px right of the handle's centre
    Frame();
    EXPECT_NEAR(s->value(), 7.5f, 1e-4f) << "grabbing the handle does not move it";
    // The finger goes to x 965. With the 5 px grab offset kept, the centre lands on 960, which is
    // 200 / 400 of the track and so 5.0.
    MoveTo(1, Centre({5, 0}));
    Frame();
    EXPECT_TRUE(s->isDragging());
    EXPECT_NEAR(s->value(), 5.0f, 1e-4f) << "the handle's centre is 5 px left of the finger";
    Up(1);
    Frame();
    EXPECT_FALSE(s->isDragging());

    s->SetDirection(Slider::Direction::RightToLeft);
    // At value 5 the handle is in the middle in either direction, well away from this press, so
    // the tap hits the track and jumps.
    Tap(Centre({100, 0}));
    EXPECT_NEAR(s->value(), 2.5f, 1e-4f) << "right to left: three quarters along is a quarter";
}

TEST_F(ControlTest, TogglesFlipAndGroupsKeepOneOn)
{
    GameObject* canvas = MakeCanvas();
    GameObject* groupGo = MakeBox("Schemes", canvas, {0, 0}, {600, 100});
    ToggleGroup* group = groupGo->AddComponent<ToggleGroup>();
    // Makes a toggle with its check mark and puts it in the shared group. The mark takes no
    // raycasts, so a tap in the middle of the toggle hits the toggle's own image beneath it.
    auto make = [&](const char* name, float x) {
        Toggle* t = MakeImage(name, groupGo, {x, 0}, {100, 100})->gameObject()->AddComponent<Toggle>();
        Image* check = MakeImage(std::string(name) + "Check", t->gameObject(), {0, 0}, {60, 60});
        check->SetRaycastTarget(false);
        t->SetGraphic(check);
        t->SetGroup(group);
        return t;
    };
    Toggle* tilt = make("Tilt", -150);
    Toggle* stick = make("Stick", 150);
    tilt->SetIsOn(true);
    std::vector<bool> stickChanges;
    // Attached after the set-up calls, so stickChanges holds only what the taps cause.
    stick->onValueChanged.AddListener([&](bool on) { stickChanges.push_back(on); });
    EXPECT_FALSE(stick->isOn()) << "turning Tilt on turned Stick off";

    Tap(Centre({150, 0}));
    EXPECT_TRUE(stick->isOn());
    EXPECT_FALSE(tilt->isOn());
    EXPECT_TRUE(stick->graphic()->enabled());
    EXPECT_FALSE(tilt->graphic()->enabled());
    // A second tap on the one toggle that is on would normally turn it off. The group refuses, and
    // as nothing changed there is no second entry in stickChanges.
    Tap(Centre({150, 0}));
    EXPECT_TRUE(stick->isOn()) << "the only one on stays on";
    EXPECT_EQ(stickChanges, std::vector<bool>{true});
    // With this allowed, the same tap now does turn the last toggle off and leaves the group with
    // none on.
    group->SetAllowSwitchOff(true);
    Tap(Centre({150, 0}));
    EXPECT_FALSE(stick->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

// A behaviour whose methods content files may call.
class Controller : public Behaviour
{
public:
    SKY_COMPONENT(Controller)
    std::vector<std::string> calls;
    void Restart() { calls.push_back("Restart"); }
    void Throttle(float v) { calls.push_back("Throttle " + std::to_string(static_cast<int>(v * 100))); }
    void Scheme(const std::string& s) { calls.push_back("Scheme " + s); }
};

// Persistent calls name their target's component and method as text. The test follows them from a
// button tap, from an event with a value, and through four ways in which the lookup can fail.
TEST_F(ControlTest, PersistentCallsReachRegisteredMethods)
{
    RegisterUiTypes();
    // The names given here are what the stored calls are matched against, so registering has to
    // come before an event is invoked.
    UiMethods::Register<Controller>("Restart", &Controller::Restart);
    UiMethods::Register<Controller>("Throttle", &Controller::Throttle);
    UiMethods::Register<Controller>("Scheme", &Controller::Scheme);

    GameObject* canvas = MakeCanvas();
    GameObject* hud = GameObject::Create("HUD");
    Controller* ctl = hud->AddComponent<Controller>();
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {10, 10});
    Button* b = MakeButton("Restart", canvas, {0, 0}, {100, 100}, nullptr);
    // The fields are target object, component, method and fixed argument. The argument is text and
    // is converted to the method's parameter type: "Tilt" stays a string, "false" becomes a bool.
    // With an empty component name the call goes to the GameObject itself.
    b->onClick.persistentCalls() = {
        {hud, "Controller", "Restart", ""}, {hud, "Controller", "Scheme", "Tilt"}, {panel, "", "SetActive", "false"}};
    Tap(Centre());
    EXPECT_EQ(ctl->calls, (std::vector<std::string>{"Restart", "Scheme Tilt"}));
    EXPECT_FALSE(panel->activeSelf());

    // Without a fixed argument the call gets the event's own value.
    UIEvent<float> changed;
    changed.persistentCalls() = {{hud, "Controller", "Throttle", ""}};
    changed.Invoke(0.25f);
    EXPECT_EQ(ctl->calls.back(), "Throttle 25");

    std::vector<std::string> errors;
    // The sink collects errors from every source, so finding exactly four later also shows that
    // nothing else complained.
    int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error)
            errors.emplace_back(m);
    });
    UIEvent<> bad;
    bad.persistentCalls() = {{hud, "Controller", "Throttle", "full"},
                             {hud, "Controller", "Explode", ""},
                             {panel, "Controller", "Restart", ""},
                             {nullptr, "Controller", "Restart", ""}};
    // One bad call must not stop those after it: all four entries are tried and each logs its own
    // error.
    bad.Invoke();
    // The sink refers to the local errors vector, so it has to go before the test can return, and
    // a failing ASSERT below returns at once.
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("expected a number"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Controller.Explode"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("\"Panel\" has no Controller"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("target object is missing"), std::string::npos) << errors[3];
    // Still the three good calls from above: Restart, Scheme and Throttle 25. A call that fails
    // must not reach the method with some default value.
    EXPECT_EQ(ctl->calls.size(), 3u);
}

TEST_F(ControlTest, EventTriggerHoldsWhilePressed)
{
    GameObject* canvas = MakeCanvas();
    EventTrigger* brake = MakeImage("Brake", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<EventTrigger>();
    bool held = false;
    brake->onPointerDown.AddListener([&] { held = true; });
    brake->onPointerUp.AddListener([&] { held = false; });
    Down(7, Centre());
    Frame();
    EXPECT_TRUE(held);
    // A frame without pointer input must not count as a release, so a finger resting on the brake
    // keeps it held.
    Frame();
    EXPECT_TRUE(held);
    Up(7);
    Frame();
    EXPECT_FALSE(held);
}

TEST_F(ControlTest, ListenersMayRemoveThemselvesWhileTheEventRuns)
{
    UIEvent<int> e;
    std::vector<int> got;
    // Declared before the lambda and captured by reference, because the id is known only once
    // AddListener has returned. By the time the event runs, self holds it.
    int self = 0;
    self = e.AddListener([&](int v) {
        got.push_back(v);
        e.RemoveListener(self);
    });
    e.AddListener([&](int v) { got.push_back(v * 10); });
    // The first listener removes itself in the middle of this call, and the second must still get
    // its turn: 1, then 10. The next Invoke reaches only the second, giving 20.
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(e.ListenerCount(), 1u);
}
} // namespace
} // namespace sky::test
