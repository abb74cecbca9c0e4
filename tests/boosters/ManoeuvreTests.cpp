// The four manoeuvres on the game's own aircraft: each turns the model smoothly, ends at its
// rest rotation with the aircraft on its course, and the loop hands the aircraft back moving.
#include <cmath>

#include "engine/content/Content.h"
#include "engine/physics/Rigidbody.h"
#include "flight/BarrelRoll.h"
#include "flight/FlightTestSupport.h"
#include "flight/KnifeEdgeFlight.h"
#include "flight/LoopTheLoop.h"
#include "flight/ModelAnimator.h"
#include "flight/PugachevsCobra.h"

namespace sky::test
{
namespace
{
constexpr float kFrame = 1.0f / 60.0f;

class Manoeuvres : public FlightTest
{
public:
    AeroplaneController* ac = nullptr;
    Transform* node = nullptr;
    Quaternion rest;

    void TearDown() override
    {
        GameController::Instance.Reset();
        FlightTest::TearDown();
    }
    // The aircraft template flying level at 300 m and 80 m/s, throttle open, stick centred.
    void Fly(const std::string& aircraft = "ZI80")
    {
        ac = nullptr;
        node = nullptr;
        auto loaded = Prefab::Load("aircraft/" + aircraft);
        ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
        GameObject* g = Instantiate(**loaded, Vector3(0, 300, 0), Quaternion::Identity());
        ac = g->GetComponent<AeroplaneController>();
        ASSERT_NE(ac, nullptr);
        GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
        GameController::Instance = gc;
        gc->aeroplaneController = ac;
        CrossPlatformInputManager::SetAxis("Throttle", 1);
        Frames(0.1f);
        ac->GetRigidbody()->SetVelocity({0, 0, 80});
        ac->SetHasTakenFlight(true);
        Frames(0.5f);
        if (ac->m_BarrelRoll)
        {
            node = ac->m_BarrelRoll->transform();
            rest = node->localRotation();
        }
    }
    static void Frames(float seconds)
    {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            World::Tick(kFrame);
    }
    float Heading() const
    {
        Vector3 v = ac->GetRigidbody()->velocity();
        return std::atan2(v.x, v.z) * Mathf::Rad2Deg;
    }
    float FromRest() const { return Quaternion::Angle(node->localRotation(), rest); }
};

// Plain functions rather than pointers to members: GCC's UBSan at -O1 checks a call through a
// member pointer against the wrong object and stops the test.
struct Turn
{
    const char* what;
    void (*activate)(AeroplaneController*);
    void (*deactivate)(AeroplaneController*);
    // The least turn of the model from rest somewhere in the manoeuvre (degrees).
    float least;
};
// clang-format off
const Turn kTurns[] = {
    {"barrel roll", [](AeroplaneController* a) { a->ActivateBarrelRoll(nullptr); },
                    [](AeroplaneController* a) { a->DeActivateBarrelRoll(nullptr); }, 150},
    {"knife edge",  [](AeroplaneController* a) { a->ActivateKnifeEdge(nullptr); },
                    [](AeroplaneController* a) { a->DeActivateKnifeEdge(nullptr); }, 85},
    {"cobra",       [](AeroplaneController* a) { a->ActivatePugachevsCobra(nullptr); },
                    [](AeroplaneController* a) { a->DeActivatePugachevsCobra(nullptr); }, 75},
};
// clang-format on
} // namespace

TEST_F(Manoeuvres, EachTurnsTheModelSmoothlyAndEndsAtRestOnItsCourse)
{
    for (const char* aircraft : {"ZI80", "Kestrel A2", "Vortex X1", "Pelican SP", "Atlas C4"})
        for (const Turn& m : kTurns)
        {
            SCOPED_TRACE(std::string(aircraft) + ", " + m.what);
            World::Clear();
            Physics::Init();
            ResetProcessState();
            Fly(aircraft);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_NE(node, nullptr);
            float heading = Heading();
            m.activate(ac);
            Quaternion last = node->localRotation();
            float most = 0, biggestStep = 0;
            // The booster runs 4 s of real time (its content duration is at least the
            // manoeuvre's own); the model is back at rest before then.
            for (int i = 0; i < 240; ++i)
            {
                World::Tick(kFrame);
                Quaternion q = node->localRotation();
                ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
                most = std::max(most, FromRest());
                biggestStep = std::max(biggestStep, Quaternion::Angle(q, last));
                last = q;
            }
            EXPECT_GT(most, m.least);
            EXPECT_LT(biggestStep, 8.0f) << "degrees in one frame: no snapping";
            EXPECT_LT(FromRest(), 0.5f) << "back at rest before the booster ends";
            m.deactivate(ac);
            EXPECT_LT(FromRest(), 0.5f);
            EXPECT_LT(std::abs(Mathf::DeltaAngle(heading, Heading())), 5.0f) << "on its course";
            EXPECT_TRUE(std::isfinite(ac->transform()->position().y));
        }
}

TEST_F(Manoeuvres, AHaltDuringTheDelayLeavesTheModelAtRestAndTheFlagNeverSet)
{
    Fly();
    BarrelRoll* roll = ac->m_BarrelRoll.Get();
    roll->initialDelay = 0.5f;
    roll->StartBarrelRoll();
    Frames(0.2f);
    roll->HaltBooster();
    Frames(1);
    EXPECT_FALSE(roll->isBarrelRolling);
    EXPECT_FLOAT_EQ(FromRest(), 0);
}

TEST_F(Manoeuvres, StartingAgainWhileRunningStartsOverFromRest)
{
    Fly();
    KnifeEdgeFlight* k = ac->m_KnifeEdgeFlight.Get();
    k->StartKnifeEdgeFlight();
    Frames(1);
    ASSERT_GT(FromRest(), 60);
    k->StartKnifeEdgeFlight();
    EXPECT_FLOAT_EQ(FromRest(), 0);
    EXPECT_FALSE(k->isKnifeEdgeFlying) << "waiting for its delay again";
}

TEST_F(Manoeuvres, TheRollRateIsInRealTimeAndFollowsTheFrequency)
{
    struct Row
    {
        float frequency;
        float timeScale;
        float turns;
    };
    for (Row r : {Row{1, 1, 1}, Row{2, 1, 2}, Row{1, 3, 1}})
    {
        SCOPED_TRACE(r.frequency);
        SCOPED_TRACE(r.timeScale);
        World::Clear();
        Physics::Init();
        ResetProcessState();
        Fly();
        BarrelRoll* roll = ac->m_BarrelRoll.Get();
        roll->initialDelay = 0;
        roll->rollDuration = 1;
        roll->rollFrequency = r.frequency;
        Time::SetTimeScale(r.timeScale);
        roll->StartBarrelRoll();
        // Sum the turn about the model's own forward axis while it rolls.
        float turned = 0;
        Quaternion last = node->localRotation();
        while (roll->Running() && !roll->Returning())
        {
            World::Tick(kFrame);
            Quaternion step = Quaternion::Inverse(last) * node->localRotation();
            float deg;
            Vector3 axis;
            step.ToAngleAxis(deg, axis);
            turned += deg;
            last = node->localRotation();
        }
        // Within two frames of rolling (the roll starts and ends on frame boundaries).
        EXPECT_NEAR(turned / 360, r.turns, r.turns * 2 / 60);
    }
}

TEST_F(Manoeuvres, TheLoopFliesTheModelRoundAndHandsTheAircraftBackAtItsSpeed)
{
    Fly();
    LoopTheLoop* loop = ac->m_LoopTheLoop.Get();
    ModelAnimator* anim = loop->PlaneAnimator.Get();
    ASSERT_NE(anim, nullptr);
    GameObject* wing = loop->PlaneCollider.Get();
    Vector3 wingHome = wing->transform()->localPosition();
    Vector3 start = ac->transform()->position();
    float heading = Heading();
    ac->ActivateLoopTheLoopBooster(nullptr);
    EXPECT_TRUE(ac->LoopTheLoopActive);
    Frames(anim->m_Duration / 2);
    // Half-way round: the body stands still, the model is upside down at the top of the circle
    // and the colliders are up there with it.
    EXPECT_LT((ac->transform()->position() - start).Magnitude(), 0.5f);
    float top = anim->transform()->position().y - start.y;
    EXPECT_NEAR(top, 2 * anim->Radius(), 2);
    EXPECT_GT(anim->Radius(), 25);
    EXPECT_NEAR(wing->transform()->position().y - start.y, top, 3);
    EXPECT_TRUE(loop->Anim->activeSelf()) << "its own camera films it";
    EXPECT_TRUE(loop->Running());
    Frames(anim->m_Duration / 2 + loop->SmoothFollowTime + 1.5f);
    // Handed back when the camera glided home: model at rest, colliders home, moving again.
    EXPECT_FALSE(loop->Running());
    EXPECT_FALSE(loop->Anim->activeSelf());
    EXPECT_LT(FromRest(), 0.01f);
    EXPECT_EQ(wing->transform()->parent(), ac->transform());
    EXPECT_LT((wing->transform()->localPosition() - wingHome).Magnitude(), 1e-3f);
    EXPECT_GT(ac->GetRigidbody()->velocity().Magnitude(), 60);
    EXPECT_LT(std::abs(Mathf::DeltaAngle(heading, Heading())), 5.0f);
    ac->DeActivateLoopTheLoopBooster(nullptr);
    EXPECT_FALSE(ac->LoopTheLoopActive);
}

TEST_F(Manoeuvres, ALoopEndedBeforeTheCameraReturnedStillReleasesTheAircraft)
{
    Fly();
    LoopTheLoop* loop = ac->m_LoopTheLoop.Get();
    GameObject* sensor = loop->PlaneMissionCollider.Get();
    Vector3 home = sensor->transform()->localPosition();
    ac->ActivateLoopTheLoopBooster(nullptr);
    Frames(1);
    ASSERT_NE(sensor->transform()->parent(), ac->transform());
    ac->DeActivateLoopTheLoopBooster(nullptr);
    EXPECT_FALSE(ac->m_Immobilized);
    EXPECT_EQ(sensor->transform()->parent(), ac->transform());
    EXPECT_LT((sensor->transform()->localPosition() - home).Magnitude(), 1e-3f);
    EXPECT_LT(FromRest(), 0.01f);
    EXPECT_GT(ac->GetRigidbody()->velocity().Magnitude(), 60);
}

TEST_F(Manoeuvres, TheHelicopterHasNone)
{
    Fly("S92 Helicopter Ambulance");
    EXPECT_EQ(ac->m_BarrelRoll.Get(), nullptr);
    EXPECT_EQ(ac->m_KnifeEdgeFlight.Get(), nullptr);
    EXPECT_EQ(ac->m_PugachevsCobra.Get(), nullptr);
    EXPECT_EQ(ac->m_LoopTheLoop.Get(), nullptr);
}
} // namespace sky::test
