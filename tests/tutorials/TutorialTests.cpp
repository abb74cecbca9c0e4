// The tutorial prompts in the game's own flight screen: the input gate, the freeze that only
// the asked-for control ends, the lifted control, the lessons' prompts in order, the tilt
// scheme's timed prompts, the once-only booster and altitude prompts, a lesson that cannot be
// answered ending itself, and the crash lesson's start.
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "flight/ControlsController.h"
#include "missions/Mission.h"
#include "missions/MissionWaypoint.h"
#include "missions/Quest.h"
#include "progress/PersistenGameData.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"
#include "support/GameScene.h"
#include "support/LogCapture.h"
#include "tutorials/CrashTutorial.h"
#include "tutorials/TutorialController.h"

namespace sky::test
{
namespace
{
class Lessons : public GameScene
{
public:
    void Start(const std::string& mission)
    {
        StartMission(mission);
        prompts = TutorialController::Existing();
        ASSERT_TRUE(prompts);
    }
    // Runs frames until the prompt `key` waits for its input (false: it never came).
    bool UntilPrompt(const std::string& key, int maxFrames = 3000)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (prompts->onGoingTutorial && prompts->m_CurrentTutorial == key)
                return true;
            Frames(1);
        }
        return false;
    }

    TutorialController* prompts = nullptr;
};
} // namespace

TEST_F(Lessons, TheGateTakesOnlyThePromptsOwnInputAndEachControlAnswersAllItsKeys)
{
    Start("FirstFlight");
    struct Row
    {
        const char* shown;
        const char* reported;
        bool answers;
    };
    // clang-format off
    const Row rows[] = {
        {"ThrottleTakeOff", "ThrottleTakeOff", true},
        {"ThrottleTakeOff", "BrakesAnimation", false},
        {"LandingJoyStick", "LandingJoyStick", true},
        {"LandingJoyStick", "ThrottleLanding", false},
        {"SpeedMultiplierOn", "SpeedMultiplierOff", false},
    };
    // clang-format on
    int raised = 0;
    TutorialController::OnInteractedWithTutorial.Add(&raised, [&raised] { ++raised; });
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.shown) + " / " + r.reported);
        prompts->PlayTutorial(r.shown, "");
        int before = raised;
        prompts->ProcessThisInput(r.reported);
        EXPECT_EQ(raised - before, r.answers ? 1 : 0);
        EXPECT_EQ(prompts->onGoingTutorial, !r.answers);
        // Once answered, the same input again is no answer: no prompt waits.
        prompts->ProcessThisInput(r.reported);
        EXPECT_EQ(raised - before, r.answers ? 1 : 0);
    }
    prompts->StopTutorial();
    TutorialController::OnInteractedWithTutorial.Remove(&raised);
}

TEST_F(Lessons, TheFirstLessonFreezesUntilExactlyTheAskedForControlIsUsed)
{
    Start("FirstFlight");
    ASSERT_TRUE(UntilPrompt("ThrottleAnimation"));
    EXPECT_TRUE(prompts->m_TutorialText->activeInHierarchy());
    Frames(60); // its 1 s, then the freeze
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // The throttle is lifted above the blocker; every other touch is swallowed.
    Transform* throttle = prompts->m_ThrottlePositionJT->transform();
    EXPECT_EQ(throttle->parent(), prompts->m_LiftedControls.Get());
    EXPECT_TRUE(prompts->m_ActionsBlockerImgJT->activeSelf());
    EXPECT_EQ(UI::Raycast({640, 360}), prompts->m_ActionsBlockerImgJT.Get());
    // Other controls' inputs leave it frozen.
    for (const char* other : {"BrakesAnimation", "JoyStickPitch", "CameraRotationAnimation", "SpeedMultiplierOn"})
    {
        TutorialInputs::Report(other);
        Frames(5);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0) << other;
    }
    // The throttle slider itself (its value-change handler reports the throttle keys).
    TutorialInputs::Report("ThrottleAnimation");
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(prompts->m_TutorialText->activeInHierarchy());
    EXPECT_NE(throttle->parent(), prompts->m_LiftedControls.Get()) << "put back where it was";
    EXPECT_FALSE(prompts->m_ActionsBlockerImgJT->activeSelf());
    // The next prompt of the lesson.
    EXPECT_TRUE(UntilPrompt("JoyStickPitch"));
    EXPECT_TRUE(PersistenGameData::Instance()->CheckIfTutorialAlreadyExists("JoyStickPitch"))
        << "a prompt counts as completed when it shows";
}

TEST_F(Lessons, WithTheTiltSchemeThePitchAndRollPromptsAreTimed)
{
    Start("FirstFlight");
    ControlsController::Existing()->SetControlType(Enums::ControlType::Tilt);
    ASSERT_TRUE(UntilPrompt("ThrottleAnimation"));
    Frames(60);
    TutorialInputs::Report("ThrottleAnimation");
    // Shown 1 s and 2.25 s of game time, then cleared without any input.
    struct Timed
    {
        const char* key;
        float seconds;
    };
    for (Timed t : {Timed{"TiltPitchAnimation", 1.0f}, Timed{"TiltRollAnimation", 2.25f}})
    {
        SCOPED_TRACE(t.key);
        ASSERT_TRUE(UntilPrompt(t.key));
        EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "no freeze";
        int frames = 0;
        while (prompts->onGoingTutorial && prompts->m_CurrentTutorial == t.key && frames < 1000)
        {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames * 0.02f, t.seconds, 0.05f);
    }
}

TEST_F(Lessons, TheBoosterPromptGivesOneLoopOnlyToAPlayerWithoutAndComesOnce)
{
    struct Row
    {
        int owned;
        bool seenBefore;
        int after;
        bool prompted;
    };
    for (Row r : {Row{0, false, 1, true}, Row{3, false, 3, true}, Row{0, true, 0, false}})
    {
        SCOPED_TRACE(r.owned);
        SCOPED_TRACE(r.seenBefore);
        World::Clear();
        Physics::Init();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Boo_LoopTheLoop", r.owned);
        if (r.seenBefore)
            PlayerPrefs::SetInt("BoosterTutorial", 1);
        Start("FirstFlight");
        bool prompted = false;
        // Each freeze answered the moment it comes; the booster prompt looked at.
        for (int i = 0; i < 6000 && prompts->m_CurrentTutorial != "CameraRotationAnimation"; ++i)
        {
            if (prompts->onGoingTutorial && prompts->m_CurrentTutorial == "BoosterTutorial" && !prompted)
            {
                prompted = true;
                EXPECT_EQ(PlayerPrefs::GetInt("Boo_LoopTheLoop"), r.after);
            }
            if (prompts->onGoingTutorial && Time::timeScale() == 0)
                TutorialInputs::Report(prompts->m_CurrentTutorial.c_str());
            // Off the runway: the booster row comes up at take-off.
            if (AeroplaneController* ac = Aircraft(); ac && !ac->m_HasTakenFlight && i > 300)
                ac->transform()->SetPosition(ac->transform()->position() + Vector3(0, 30, 0));
            Frames(1);
        }
        EXPECT_EQ(prompts->m_CurrentTutorial, "CameraRotationAnimation");
        EXPECT_EQ(prompted, r.prompted);
        if (!r.prompted)
        {
            EXPECT_EQ(PlayerPrefs::GetInt("Boo_LoopTheLoop"), r.after) << "kept as it was";
        }
    }
}

TEST_F(Lessons, APromptWhoseControlIsNotThereEndsTheLessonInsteadOfFreezingForEver)
{
    Start("FirstFlight");
    ASSERT_TRUE(UntilPrompt("ThrottleAnimation"));
    LogCapture log(true);
    // The throttle gone from the screen before the freeze.
    prompts->ReorderTutorial();
    prompts->m_ThrottlePositionJT->gameObject()->SetActive(false);
    Frames(80);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(prompts->onGoingTutorial);
    EXPECT_TRUE(log.Contains("the lesson ends here"));
    Frames(400);
    EXPECT_NE(prompts->m_CurrentTutorial, "JoyStickPitch") << "the lesson is over";
}

TEST_F(Lessons, WithTheControlsOffNothingIsHighlighted)
{
    Start("FirstFlight");
    ControlsController::Existing()->SetControlType(Enums::ControlType::Off);
    for (const char* key : {"ThrottleAnimation", "JoyStickPitch", "BrakesAnimation", "SpeedMultiplierOn"})
    {
        SCOPED_TRACE(key);
        prompts->PlayTutorial(key, "");
        EXPECT_EQ(prompts->objectToMove.Get(), nullptr);
        EXPECT_FALSE(prompts->m_ActionsBlockerImgJT->activeSelf());
        EXPECT_FALSE(prompts->m_ActionsBlockerImgTT->activeSelf());
    }
    prompts->StopTutorial();
}

TEST_F(Lessons, TheLandingAndSpeedLessonsAskInTheirOrder)
{
    struct Row
    {
        const char* mission;
        std::vector<std::string> prompts;
    };
    const Row rows[] = {{"TakeOffDrill", {"ThrottleTakeOff", "TakeOffJoyStick"}},
                        {"LandingPractice", {"ThrottleLanding", "LandingJoyStick", "BrakesAnimation"}},
                        {"SpeedTrial", {"SpeedMultiplierOn", "SpeedMultiplierOff"}},
                        {"LowLevel", {"AltitudeTutorial"}},
                        {"EmergencyLanding", {"BrakesAnimation"}}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.mission);
        World::Clear();
        Physics::Init();
        PlayerPrefs::DeleteAll();
        Start(r.mission);
        // The aircraft flies itself here only as far as the prompts need: each prompt is
        // answered by its own key, and the mission's progress that starts a lesson (a ring
        // neared, the engine failed) is given.
        std::vector<std::string> seen;
        for (int i = 0; i < 20000 && seen.size() < r.prompts.size(); ++i)
        {
            if (prompts->onGoingTutorial && (seen.empty() || seen.back() != prompts->m_CurrentTutorial))
                seen.push_back(prompts->m_CurrentTutorial);
            if (prompts->onGoingTutorial)
                TutorialInputs::Report(prompts->m_CurrentTutorial.c_str());
            AeroplaneController* ac = Aircraft();
            Mission* m = Quest::Existing() ? Quest::Existing()->m_Mission.Get() : nullptr;
            if (ac && !ac->m_HasTakenFlight && i > 300)
                ac->transform()->SetPosition(ac->transform()->position() + Vector3(0, 30, 0));
            if (m && std::string(r.mission) == "SpeedTrial" && seen.size() == 1 && !prompts->onGoingTutorial)
                StaticVariables::AllowSpeedOffTutNow = true;
            if (m && std::string(r.mission) == "LandingPractice" && seen.empty() && i == 400)
            {
                m->CurrentAmount = 1; // nearing the last ring but one
                MissionWaypoint::PlaneNearby.Invoke();
            }
            if (m && std::string(r.mission) == "EmergencyLanding" && seen.empty() && i == 400)
            {
                m->CurrentAmount = 1;
                Mission::OnSingleTaskCompleted.Invoke(m);
            }
            Frames(1);
        }
        EXPECT_EQ(seen, r.prompts);
    }
}

TEST_F(Lessons, TheCrashLessonStartsOnlyWhenTheFirstObjectiveIsDone)
{
    for (int amount : {0, 2, 1})
    {
        SCOPED_TRACE(amount);
        World::Clear();
        Physics::Init();
        PlayerPrefs::DeleteAll();
        Start("EmergencyLanding");
        CrashTutorial* lesson = FindObjectOfType<CrashTutorial>();
        ASSERT_TRUE(lesson);
        Quest::Existing()->m_Mission->CurrentAmount = amount;
        lesson->TriggerCrashTutorial();
        EXPECT_EQ(lesson->m_BeginTutorial, amount == 1);
    }
}
} // namespace sky::test
