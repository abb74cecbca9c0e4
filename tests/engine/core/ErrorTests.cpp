// Results, statuses and asserts: how the engine says that something went wrong.
#include <memory>

#include "TestWorld.h"
#include "engine/core/Assert.h"
#include "engine/core/Result.h"
#include "support/LogCapture.h"

using namespace sky;
using namespace sky::test;

namespace
{
// Accepts digits only, so "-1" is refused as well. The empty text needs its own test: it contains
// no wrong character, and std::stoi would throw on it.
Result<int> Parse(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return Fail("'" + text + "' is not a whole number");
    return std::stoi(text);
}

// 9 is the largest value that passes. The empty braces at the end are the success value of a
// Status.
Status Check(int value)
{
    if (value > 9)
        return Fail("too large: " + std::to_string(value));
    return {};
}

// Used by the tests that create objects; the others here need no world and use plain TEST.
class ErrorTest : public WorldTest
{
};
} // namespace

TEST(ResultTest, ValueOrMessage)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
        const char* error;
    };
    const Case cases[] = {
        {"42", true, 42, ""},
        {"", false, 0, "'' is not a whole number"},
        {"4x", false, 0, "'4x' is not a whole number"},
    };
    for (const Case& c : cases)
    {
        Result<int> r = Parse(c.text);
        EXPECT_EQ(r.IsOk(), c.ok) << c.text;
        EXPECT_EQ(static_cast<bool>(r), c.ok) << c.text;
        EXPECT_EQ(r.Error(), c.error) << c.text;
        // The fallback -1 is not the value of any case, so a failed result cannot pass for a
        // parsed one.
        EXPECT_EQ(r.ValueOr(-1), c.ok ? c.value : -1) << c.text;
        EXPECT_EQ(r.ToStatus().IsOk(), c.ok) << c.text;
        EXPECT_EQ(r.ToStatus().Error(), c.error) << c.text;
    }
}

TEST(ResultTest, StatusAndEmptyFailure)
{
    EXPECT_TRUE(Check(3).IsOk());
    EXPECT_EQ(Check(3).Error(), "");
    Status s = Check(12);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.Error(), "too large: 12");
    // A failure says so even when nobody wrote a message.
    Status quiet = Fail("");
    // Success cannot be judged by an empty Error(): this status failed and has no text.
    EXPECT_FALSE(quiet.IsOk());
    Result<std::string> r = Fail("");
    EXPECT_FALSE(r.IsOk());
}

TEST(ResultTest, HoldsMoveOnlyValues)
{
    Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
    ASSERT_TRUE(r);
    // A unique_ptr cannot be copied, so the result has to be given up as an rvalue for its value
    // to move out.
    std::unique_ptr<int> p = std::move(r).Value();
    EXPECT_EQ(*p, 7);
}

TEST(AssertDeathTest, StopsTheProgramWhereAssertsAreFatal)
{
    ASSERT_TRUE(Assert::Fatal()) << "the tests must run with fatal asserts";
    // The statement runs in a child process, so the fatal assert ends that process and not the
    // test run. The text is matched against what the child wrote to its error output.
    EXPECT_DEATH((void)SKY_ASSERT(1 + 1 == 3, "arithmetic is broken"), "arithmetic is broken");
}

TEST(AssertTest, MessageIsBuiltOnlyOnFailure)
{
    int built = 0;
    // Counts its own calls, which shows whether the assert evaluated its message argument when the
    // condition held.
    auto message = [&] {
        ++built;
        return std::string("never");
    };
    EXPECT_TRUE(SKY_ASSERT(built == 0, message()));
    EXPECT_EQ(built, 0);
}

// The shipped behaviour of each programmer mistake: the error is logged and the call leaves
// everything as it was.
TEST_F(ErrorTest, MistakesLogAndReturnSafelyWhenNotFatal)
{
    // Holds until the end of the test; without it the first mistake below would end the program.
    Assert::ScopedNonFatal nonFatal;
    LogCapture log(true);

    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    // B is already under A, so accepting this would close a loop. The call is refused and both
    // parents stay as they were.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
    EXPECT_TRUE(log.Contains("Cannot make 'A' a child of its own descendant 'B'", LogLevel::Error)) << log.Text();

    log.Clear();
    Destroy(a->transform());
    World::DestroyImmediate(a->transform());
    // A destruction that had been queued would happen in this frame, so A still being found
    // afterwards shows that nothing was queued.
    Frames(1);
    EXPECT_EQ(GameObject::Find("A"), a);
    // One error for each of the two calls, the delayed one and the immediate one.
    EXPECT_EQ(log.Errors(), 2) << log.Text();
    EXPECT_TRUE(log.Contains("Destroying a Transform is not allowed; destroy its GameObject instead"));

    log.Clear();
    auto* r = a->AddComponent<Recorder>();
    int calls = 0;
    // A repeat rate of 0 is refused outright: the first call does not happen either, and nothing
    // stays scheduled.
    r->InvokeRepeating("Tick", 0.0f, 0.0f, [&] { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(r->IsInvoking("Tick"));
    EXPECT_TRUE(log.Contains("InvokeRepeating of Tick: the repeat rate must be above 0")) << log.Text();
}

TEST_F(ErrorTest, MissingObjectThroughAHandleIsAMistake)
{
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    World::DestroyImmediate(a);
    // Going through the handle with -> asserts that the object still exists; code that expects it
    // to be gone can ask IsValid or Get instead.
    EXPECT_DEATH((void)ref->GetName(), "use of a missing object");
}

// A developer's chatter is only written when asked for; everything else always is.
TEST(LogTest, VerboseLinesOnlyWhenAskedFor)
{
    LogCapture log(true);
    Debug::LogVerbose("trigger entered");
    Debug::Log("prefs: using x");
    EXPECT_FALSE(log.Contains("trigger entered", LogLevel::Verbose)) << log.Text();
    EXPECT_TRUE(log.Contains("prefs: using x", LogLevel::Info));
    Log::SetVerbose(true);
    Debug::LogVerbose("trigger handled");
    // The setting is global, so it is switched off again before the check, which only reads what
    // was captured.
    Log::SetVerbose(false);
    EXPECT_TRUE(log.Contains("trigger handled", LogLevel::Verbose)) << log.Text();
}
