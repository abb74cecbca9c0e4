/*
 * Tests how an event keeps its subscribers: who is called, how one is removed, and what happens
 * when one leaves or is freed while subscribed. The tests share one global event, which the
 * fixture empties after each of them, because it would otherwise keep pointers to listeners that
 * lived on a finished test's stack.
 */
#include "TestWorld.h"

using namespace sky;
using namespace sky::test;

namespace
{
Event<int> g_Ping;

struct Listener
{
    std::vector<int> got;
    void OnPing(int v) { got.push_back(v); }
    void OnPingOnce(int v)
    {
        got.push_back(v);
        // Runs inside g_Ping.Invoke, so the list of subscribers changes while it is being walked.
        g_Ping.Remove(this, &Listener::OnPingOnce);
    }
};

class EventTest : public WorldTest
{
protected:
    void TearDown() override
    {
        g_Ping.Clear();
        WorldTest::TearDown();
    }
};
struct Sub : Behaviour
{
    SKY_COMPONENT(Sub)
    int* count = nullptr;
    void OnPing(int) { ++*count; }
};
} // namespace

TEST_F(EventTest, NoSubscribersDoesNothing)
{
    EXPECT_FALSE(g_Ping.HasSubscribers());
    g_Ping.Invoke(1);
}

TEST_F(EventTest, RemovalIsByIdentity)
{
    Listener a, b;
    g_Ping.Add(&a, &Listener::OnPing);
    g_Ping.Add(&b, &Listener::OnPing);
    g_Ping.Remove(&a, &Listener::OnPingOnce); // not subscribed that way: nothing removed
    g_Ping.Invoke(1);
    g_Ping.Remove(&a, &Listener::OnPing);
    g_Ping.Invoke(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    int key = 0, calls = 0;
    // A lambda has no identity to compare, so the address of key stands in for the subscriber and
    // is what Remove looks for.
    g_Ping.Add(&key, [&](int) { ++calls; });
    g_Ping.Invoke(3);
    g_Ping.Remove(&key);
    g_Ping.Invoke(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, UnsubscribingDuringARaiseIsSafe)
{
    Listener a, b;
    g_Ping.Add(&a, &Listener::OnPingOnce);
    g_Ping.Add(&b, &Listener::OnPing);
    g_Ping.Invoke(1); // a removes itself; b still runs in this raise
    g_Ping.Invoke(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
}

TEST_F(EventTest, HandlersOfFreedObjectsAreSkipped)
{
    int count = 0;
    auto* s = GameObject::Create("S")->AddComponent<Sub>();
    s->count = &count;
    g_Ping.Add(s, &Sub::OnPing);
    g_Ping.Invoke(1);
    // The behaviour is freed without unsubscribing. The event has to notice that by itself, so the
    // second raise leaves count at 1.
    DestroyImmediate(s->gameObject());
    g_Ping.Invoke(2);
    EXPECT_EQ(count, 1);
}
