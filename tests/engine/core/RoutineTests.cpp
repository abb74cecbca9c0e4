/*
 * Checks when waiting routines resume and what stops them. Components defined here start routines
 * that leave traces in counters, flags or a log, and the tests tick the world frame by frame and
 * compare those traces. A routine runs at once up to its first wait, so counts begin at one before
 * a frame has passed. The frame helper and the empty world come from the shared fixture.
 */
#include "TestWorld.h"

using namespace sky;
using namespace sky::test;

namespace
{
// Adds nothing to the base; it gives these tests a suite name of their own.
class RoutineTest : public WorldTest
{
};

class Waiter : public Behaviour
{
public:
    SKY_COMPONENT(Waiter)
    int fixedSteps = 0;
    bool scaledDone = false, realDone = false;
    // Shared by every Ticker running on this component, so two of them add two per frame.
    int ticks = 0;
    void FixedUpdate() override { ++fixedSteps; }
    Routine Scaled(float s)
    {
        co_await WaitForSeconds{s};
        scaledDone = true;
    }
    Routine Real(float s)
    {
        co_await WaitForSecondsRealtime{s};
        realDone = true;
    }
    Routine Ticker()
    {
        // The loop has no exit. It does not hang because each pass suspends at the wait, and it
        // ends when something stops the routine.
        for (;;)
        {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // The coroutine keeps the reference, not a copy, so the caller's vector must outlive the
    // routine.
    Routine Child(std::vector<std::string>& log)
    {
        log.push_back("child start");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Routine Parent(std::vector<std::string>& log)
    {
        log.push_back("parent start");
        // Awaiting another routine runs it at once up to its first wait; the parent goes on in the
        // same frame in which the child ends.
        co_await Child(log);
        log.push_back("parent after child");
        co_await WaitUntil{[this] { return ticks >= 5; }};
        log.push_back("parent after condition");
    }
};
struct Phases : Behaviour
{
    SKY_COMPONENT(Phases)
    std::vector<std::string> log;
    void LateUpdate() override { log.push_back("late"); }
    Routine End()
    {
        co_await WaitForEndOfFrame{};
        log.push_back("end");
    }
    Routine Step()
    {
        co_await WaitForFixedUpdate{};
        log.push_back("step");
    }
};
} // namespace

TEST_F(RoutineTest, WaitsAtTimeScalesZeroOneAndThree)
{
    // Sixty frames make 1 s of real time. At scale 1 that is 50 physics steps of 0.02 s, at scale
    // 3 it is 150, and at scale 0 scaled time stands still while the real-time wait still ends.
    struct Case
    {
        float scale;
        bool scaledDone, realDone;
        int fixedSteps; // over 60 frames of 1/60 s
    } cases[] = {
        {0.0f, false, true, 0},
        {1.0f, true, true, 50},
        {3.0f, true, true, 150},
    };
    for (const Case& c : cases)
    {
        // SetUp runs once per test, not per row, so the Waiter of the row before is cleared here.
        World::Clear();
        Time::SetTimeScale(c.scale);
        auto* w = GameObject::Create("W")->AddComponent<Waiter>();
        w->StartCoroutine(w->Scaled(0.9f));
        w->StartCoroutine(w->Real(0.9f));
        Frames(60);
        EXPECT_EQ(w->scaledDone, c.scaledDone) << "scale " << c.scale;
        EXPECT_EQ(w->realDone, c.realDone) << "scale " << c.scale;
        // One step of slack, because sixty rounded frame times need not add up to exactly a whole
        // number of steps.
        EXPECT_NEAR(w->fixedSteps, c.fixedSteps, 1) << "scale " << c.scale;
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, NestedRoutinesConditionsAndOneFrameWaits)
{
    std::vector<std::string> log;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Ticker());
    EXPECT_EQ(w->ticks, 1); // ran at once up to its first wait
    w->StartCoroutine(w->Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Frames(1);
    EXPECT_EQ(w->ticks, 2);
    EXPECT_EQ(log.back(), "parent after child");
    // Ticks go from 2 to 5. The condition is met in the very frame of the fifth tick, as it is
    // checked after the Ticker, which was started first.
    Frames(3);
    EXPECT_EQ(log.back(), "parent after condition");
}

TEST_F(RoutineTest, StoppingByNameHandleDeactivationAndDestruction)
{
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    Coroutine h = w->StartCoroutine(w->Ticker());
    w->StartCoroutine("named", w->Ticker());
    // Both tickers count once on starting and once in this frame: 2 + 2 = 4.
    Frames(1);
    EXPECT_EQ(w->ticks, 4);
    w->StopCoroutine("named");
    Frames(1);
    EXPECT_EQ(w->ticks, 5);
    w->StopCoroutine(h);
    EXPECT_FALSE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(w->ticks, 5);

    w->StartCoroutine(w->Ticker());
    w->gameObject()->SetActive(false); // deactivation stops routines
    // Reactivating does not resume what was stopped: the count stays at the 6 reached when the
    // routine started.
    w->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(w->ticks, 6);
    EXPECT_FALSE(w->StartCoroutine(w->Ticker()) == Coroutine{}); // active again: allowed

    w->gameObject()->SetActive(false);
    EXPECT_EQ(w->StartCoroutine(w->Ticker()), Coroutine{}); // refused on an inactive object
    w->gameObject()->SetActive(true);
    w->StartCoroutine(w->Ticker());
    size_t before = Routines::RunningCount();
    Destroy(w->gameObject());
    Frames(1);
    // Shows that a routine was running before; without it the zero below could hold trivially.
    EXPECT_LT(Routines::RunningCount(), before);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsOnceRepeatingAndCancelled)
{
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    int once = 0, rep = 0, cancelled = 0;
    // The callbacks refer to local counters, so none may still be pending once this function
    // returns.
    w->Invoke("Once", 0.5f, [&] { ++once; });
    w->InvokeRepeating("Rep", 0.1f, 0.2f, [&] { ++rep; });
    w->Invoke("Gone", 0.2f, [&] { ++cancelled; });
    EXPECT_TRUE(w->IsInvoking("Gone"));
    w->CancelInvoke("Gone");
    EXPECT_FALSE(w->IsInvoking("Gone"));
    Frames(60); // 1 s: repeats at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(once, 1);
    EXPECT_EQ(rep, 5);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(w->IsInvoking("Rep"));
    // Without a name every pending call is cancelled. The next half second would otherwise bring
    // repeats at 1.1 and 1.3 s.
    w->CancelInvoke();
    Frames(30);
    EXPECT_EQ(rep, 5);
}

TEST_F(RoutineTest, EndOfFrameAndPhysicsStepWaits)
{
    auto* p = GameObject::Create("P")->AddComponent<Phases>();
    Frames(1);
    // Drops the "late" entry of the warm-up frame, so the log holds just the frame under test.
    p->log.clear();
    p->StartCoroutine(p->Step());
    p->StartCoroutine(p->End());
    // One tick of 0.02 s is long enough for a physics step. Routines waiting for the step resume
    // before LateUpdate, those waiting for the end of the frame after it, whatever order they were
    // started in.
    World::Tick(0.02f);
    EXPECT_EQ(p->log, (std::vector<std::string>{"step", "late", "end"}));
}
