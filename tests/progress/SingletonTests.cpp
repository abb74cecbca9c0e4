/*
 * Checks that a singleton lookup settles on one component, creates one when the scene has none,
 * and, for the persistent kind, keeps the first across a scene load. Two small component types
 * stand in for real singletons, and the fixture gathers error messages so that a test can count
 * them. The last test covers the static level state, which outlives a single test and so has to be
 * put back by hand.
 */
#include "TestWorld.h"
#include "engine/physics/Physics.h"
#include "progress/BehaviourSingleton.h"
#include "progress/StaticVariables.h"

using namespace sky;
using namespace sky::test;

namespace sky
{
class Keeper : public BehaviourSingleton<Keeper>
{
public:
    SKY_COMPONENT(Keeper)
};

class Survivor : public PersistentBehaviourSingleton<Survivor>
{
public:
    SKY_COMPONENT(Survivor)
};
} // namespace sky

namespace
{
class SingletonTest : public WorldTest
{
protected:
    std::vector<std::string> errors;
    int sink = 0;
    void SetUp() override
    {
        WorldTest::SetUp();
        // Keeps only errors, copying each into a string because the view need not outlive the
        // call. The lambda captures this, so the sink must be gone before the fixture is.
        sink = Log::AddSink([this](LogLevel l, std::string_view m) {
            if (l == LogLevel::Error)
                errors.emplace_back(m);
        });
    }
    void TearDown() override
    {
        Log::RemoveSink(sink);
        WorldTest::TearDown();
    }
};
} // namespace

TEST_F(SingletonTest, SecondInstanceInTheSceneLogsAndTheFirstIsUsed)
{
    auto* first = GameObject::Create("A")->AddComponent<Keeper>();
    // Both exist before the first lookup, so that lookup has to find the duplicate.
    GameObject::Create("B")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);
    // Stops the test here if nothing was logged, since errors[0] would then read past the end.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "There is more than one Keeper in the scene.");
    EXPECT_EQ(Keeper::Instance(), first); // stored: no second search, no second message
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SingletonTest, LookupWithoutOneCreatesAHiddenObjectOnce)
{
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gameObject()->hideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(Keeper::Instance(), k);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    // The reference dies with its object; the next lookup makes a new one.
    Ref<Keeper> old = k;
    DestroyImmediate(k->gameObject());
    EXPECT_FALSE(old.IsValid());
    Keeper* again = Keeper::Instance();
    ASSERT_NE(again, nullptr);
    // Checks validity rather than a different address, as a new object may reuse the old one's
    // memory.
    EXPECT_TRUE(Ref<Keeper>(again).IsValid());
}

TEST_F(SingletonTest, PersistentSecondCopyDestroysItselfAndTheFirstSurvivesLoads)
{
    // A scene build that reports full progress on its first step, with no error and no root
    // objects.
    struct EmptyBuild : SceneBuild
    {
        std::string err;
        float Step() override { return 1.0f; }
        const std::string& Error() const override { return err; }
        std::vector<GameObject*> Roots() const override { return {}; }
    };
    SceneManager::SetBuilder([](const std::string&, Scene*) { return std::make_unique<EmptyBuild>(); });
    // Clears any instance stored earlier, so First is the one that registers.
    Survivor::SetInstance(nullptr);
    Ref<Survivor> first = GameObject::Create("First")->AddComponent<Survivor>();
    EXPECT_EQ(Survivor::Instance(), first.Get());
    SceneManager::LoadScene("Again");
    Frames(1);
    ASSERT_TRUE(first.IsValid());
    // Held as a Ref so it can still be asked about after the object is destroyed.
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<Survivor>();
    // The duplicate is expected to be gone after one frame, not at once.
    Frames(1);
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(Survivor::Instance(), first.Get());
    // The builder is shared by later scene loads, so it is taken out again.
    SceneManager::SetBuilder(nullptr);
}

TEST_F(SingletonTest, ResetStaticsClearsTheLevelFlagsAndRestoresGravity)
{
    Physics::Init();
    StaticVariables::ShieldActive = true;
    StaticVariables::DropAnimActive = true;
    StaticVariables::CutSceneActive = true;
    StaticVariables::PlaneLandedOnParking = true;
    StaticVariables::inAirPortPremises = true;
    // Like the flags, set away from its reset value, so a reset that did nothing would fail: 3
    // must become 1, and gravity -2 must become -9.8.
    StaticVariables::currentTimeScale = 3;
    StaticVariables::DropAnim = GameObject::Create("Anim");
    StaticVariables::LevelId = 4; // not one of the reset flags
    Physics::SetGravity({0, -2, 0});
    StaticVariables::ResetStatics();
    EXPECT_FALSE(StaticVariables::ShieldActive);
    EXPECT_FALSE(StaticVariables::DropAnimActive);
    EXPECT_FALSE(StaticVariables::CutSceneActive);
    EXPECT_FALSE(StaticVariables::PlaneLandedOnParking);
    EXPECT_FALSE(StaticVariables::inAirPortPremises);
    EXPECT_FLOAT_EQ(StaticVariables::currentTimeScale, 1);
    EXPECT_FALSE(StaticVariables::DropAnim.IsValid());
    EXPECT_EQ(StaticVariables::LevelId, 4);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.8f, 0));
    // ResetStatics leaves the 4 in place, which would otherwise carry over into later tests.
    StaticVariables::LevelId = 0;
}
