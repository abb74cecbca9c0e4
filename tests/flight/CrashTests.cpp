// When a contact is a crash, what a crash does, the shield's rescue and the water crash.
#include "boosters/BoostersController.h"
#include "cameras/AutoCam.h"
#include "cameras/CameraFOVInterpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "flight/FlightCameras.h"
#include "flight/FlightTestSupport.h"
#include "flight/MissionHooks.h"
#include "hud/GamePlayUIController.h"
#include "missions/Quest.h"
#include "tutorials/TutorialController.h"

namespace sky::test
{
namespace
{
// Covers the way from a contact to its results: which contacts count as a crash, what a crash does
// and in which order, and how the shield, water or a finished mission changes it. The last tests
// follow boosters and the camera's field of view, which a crash or a tutorial can cut short.
// Contacts are built by hand and given to the aircraft, or the crash call is made directly, so no
// real impact has to be simulated. Effects outside the aircraft are watched through small scenes,
// event counters and recorders placed in front of the installed hooks. A step runs after building
// so that components have started, and delayed effects are read after simulated time.
struct ContactRow
{
    const char* what;
    Vector3 relativeVelocity;
    // Given to the aircraft's own body, separately from the relative speed reported by the
    // contact.
    Vector3 bodyVelocity;
    Vector3 normal;
    // False leaves the contact list empty, which must be accepted and is not a crash at any speed
    // in the table.
    bool withContact;
    const char* otherTag;
    bool loop;
    bool immobilised;
    bool crashes;
};
// What counts is the speed into the surface, along the normal: scraping at 70 with a sink of 2 is
// harmless, while 60 straight into a wall crashes. 49 along the normal is still a landing. During
// a loop even a contact at 1 crashes, except with a missile, and an immobilised aircraft does not
// crash again.
const ContactRow kContacts[] = {
    // clang-format off
    {"touching down at 49", {0, -49, 0}, {0, -49, 0}, {0, 1, 0}, true, "Untagged", false, false, false},
    {"diving into the ground at 80", {0, -80, 0}, {0, -80, 0}, {0, 1, 0}, true, "Untagged", false, false, true},
    {"scraping the runway at 70 while sinking at 2", {0, -2, 70}, {0, -2, 70}, {0, 1, 0}, true, "Untagged", false,
     false, false},
    {"flying into a wall at 60", {0, 0, -60}, {0, 0, 60}, {0, 0, -1}, true, "Untagged", false, false, true},
    {"a fast contact without contact points", {0, -100, 0}, {0, -100, 0}, {0, 1, 0}, false, "Untagged", false,
     false, false},
    {"a slow contact during a loop", {0, -1, 0}, {0, -1, 0}, {0, 1, 0}, true, "Untagged", true, false, true},
    {"a missile, even during a loop", {0, -100, 0}, {0, -100, 0}, {0, 1, 0}, true, "Missile", true, false, false},
    {"a hard contact while immobilised", {0, -100, 0}, {0, -100, 0}, {0, 1, 0}, true, "Untagged", false, true,
     false},
};
// clang-format on
} // namespace

TEST_F(FlightTest, CollisionRulesDecideWhichContactsCrash)
{
    for (const ContactRow& r : kContacts)
    {
        SCOPED_TRACE(r.what);
        // The world, physics and statics are renewed for each row, before its aircraft is made, so
        // a crash in one row cannot decide the next.
        World::Clear();
        Physics::Init();
        StaticVariables::ResetStatics();
        AeroplaneController* ac = MakeAircraft();
        // The aircraft is started before it receives the contact; the velocity is set afterwards
        // so that the step cannot change it.
        Steps(1);
        ac->GetComponent<Rigidbody>()->SetVelocity(r.bodyVelocity);
        ac->LoopTheLoopActive = r.loop;
        ac->m_Immobilized = r.immobilised;
        GameObject* other = GameObject::Create("Other");
        other->SetTag(r.otherTag);
        Collision c;
        c.gameObject = other;
        c.relativeVelocity = r.relativeVelocity;
        if (r.withContact)
        {
            ContactPoint p;
            p.normal = r.normal;
            c.contacts.push_back(p);
        }
        ac->OnCollisionEnter(c);
        EXPECT_EQ(ac->PlaneCrashed, r.crashes);
    }
}

TEST_F(FlightTest, AHardContactRecordsTheHeading)
{
    AeroplaneController* ac = MakeAircraft();
    ac->transform()->SetRotation(Quaternion::Euler(0, 250, 0));
    Steps(1);
    Collision c;
    c.gameObject = GameObject::Create("Wall");
    // 55 along z against a normal along x has no part going into the surface, so the speed is high
    // but there is no crash.
    c.relativeVelocity = {0, 0, -55};
    c.contacts.push_back(ContactPoint{});
    c.contacts.back().normal = {1, 0, 0}; // glancing: no crash
    ac->OnCollisionEnter(c);
    EXPECT_FALSE(ac->PlaneCrashed);
    // The heading is kept even without a crash; the shield's rescue later levels the aircraft to
    // it.
    EXPECT_NEAR(ac->yRotation, 250, 0.01f);
}

namespace
{
// A component, so that it can subscribe to the aircraft's static events; it keeps a count and the
// last objective reported.
struct CrashCounter : Behaviour
{
    SKY_COMPONENT(CrashCounter)
    int crashes = 0;
    GameObject* objective = nullptr;
    void OnCrashed() { ++crashes; }
    void OnObjective(GameObject* g) { objective = g; }
};

// An aircraft with a model (one mesh under "Body/Model"), a HUD with a crash panel, and a
// quest whose mission has one objective marker.
struct CrashScene
{
    AeroplaneController* ac;
    GameObject* body;
    GameObject* model;
    GameObject* crashPanel;
    GameObject* marker;
    Mission* mission;
    CrashCounter* counter;
};
CrashScene MakeCrashScene()
{
    CrashScene s{};
    s.ac = FlightTest::MakeAircraft();
    // The body stands between aircraft and model because a crash hides the model's parent. Without
    // it the aircraft itself would be switched off.
    s.body = GameObject::Create("Body");
    s.body->transform()->SetParent(s.ac->transform(), false);
    s.model = GameObject::Create("Model");
    s.model->SetTag("PlaneModel");
    s.model->transform()->SetParent(s.body->transform(), false);
    GameObject* wing = GameObject::Create("Wing");
    wing->transform()->SetParent(s.model->transform(), false);
    MeshFilter* mf = wing->AddComponent<MeshFilter>();
    mf->shape = MeshShape::box;
    // The shape is set first and the mesh built from it, so the crash has geometry to break into
    // fragments.
    mf->Rebuild();
    wing->AddComponent<MeshRenderer>();
    s.ac->m_PlaneModel = s.model;

    GamePlayUIController* hud = GameObject::Create("HUD")->AddComponent<GamePlayUIController>();
    s.crashPanel = GameObject::Create("CrashPanel");
    // Hidden from the start, so a visible panel proves that the crash showed it.
    s.crashPanel->SetActive(false);
    hud->m_PlaneCrashedPanel = s.crashPanel;

    Quest* quest = GameObject::Create("Quest")->AddComponent<Quest>();
    s.mission = GameObject::Create("Mission")->AddComponent<Mission>();
    s.marker = GameObject::Create("Marker");
    Objective o;
    // Filled in before push_back, which stores a copy; a marker set on `o` afterwards would not
    // reach the mission.
    o.InstantiatedCheckPointObject = s.marker;
    s.mission->MissionObjectives.push_back(o);
    quest->m_Mission = s.mission;

    s.counter = GameObject::Create("Counter")->AddComponent<CrashCounter>();
    AeroplaneController::Crashed.Add(s.counter, &CrashCounter::OnCrashed);
    // Lets all the parts start before a test crashes the aircraft.
    FlightTest::Steps(1);
    return s;
}
} // namespace

TEST_F(FlightTest, ACrashImmobilisesBreaksUpShowsTheBannerAndIsRaisedOnce)
{
    CrashScene s = MakeCrashScene();
    GameObject* ground = MakeGround(0);
    // The crash call is made directly, past the rules that judge a contact, so no speed or normal
    // is needed.
    s.ac->CrashMethodsCall(ground);
    EXPECT_TRUE(s.ac->PlaneCrashed);
    EXPECT_FALSE(s.ac->WaterCrashing);
    EXPECT_TRUE(s.ac->m_Immobilized);
    EXPECT_TRUE(s.ac->GetComponent<Rigidbody>()->isKinematic());
    // Exactly one, since subscribers such as the sound would otherwise react twice to the same
    // crash.
    EXPECT_EQ(s.counter->crashes, 1);
    EXPECT_TRUE(s.crashPanel->activeSelf());
    EXPECT_FALSE(s.body->activeSelf()) << "the model's parent is hidden";
    EXPECT_FLOAT_EQ(s.model->transform()->localScale().x, 3.5f);
    // Fragments carry the name of the mesh object they came from, which is how this one is found.
    EXPECT_NE(GameObject::Find("Wing (fragment)"), nullptr) << "the model is replaced by fragments";
    EXPECT_FALSE(s.marker->activeSelf()) << "the objectives are switched off";
    EXPECT_EQ(Haptics::HeavyImpactCount(), 1);
}

// The parts of a crash live in folders above the aircraft and are reached through hooks and a
// camera base; the order in which they run is the crash's, and must stay so. Recorders in front
// of the installed hooks (forwarding to them) write the journal.
namespace
{
// One shared list, because hooks, camera and event subscriber have no common owner. It outlives a
// test, so it is cleared before use.
std::vector<std::string>& CrashJournal()
{
    static std::vector<std::string> j;
    return j;
}

// Stands in front of the real mission rules and passes calls on, so the crash behaves as usual;
// switching the objectives off is also written to the journal, before it is done.
class RecordingMissions : public MissionRules
{
public:
    // Set by the finder on each lookup and used without a check, so the recorder must be reached
    // through that finder.
    MissionRules* real = nullptr;
    Behaviour* CurrentMission() override { return real->CurrentMission(); }
    Behaviour* WorkingMission() override { return real->WorkingMission(); }
    Enums::Timing TimingOf(Behaviour* m) override { return real->TimingOf(m); }
    Enums::MissionType TypeOf(Behaviour* m) override { return real->TypeOf(m); }
    bool IsCompleted(Behaviour* m) override { return real->IsCompleted(m); }
    bool NoRollAccess(Behaviour* m) override { return real->NoRollAccess(m); }
    bool NoPitchAccess(Behaviour* m) override { return real->NoPitchAccess(m); }
    void TurnOffAllObjectives(Behaviour* m) override
    {
        CrashJournal().push_back("objectives off");
        real->TurnOffAllObjectives(m);
    }
    bool MoreToDrop(Behaviour* m) override { return real->MoreToDrop(m); }
    void CountDrop(Behaviour* m) override { real->CountDrop(m); }
    bool HasConstantDrop(Behaviour* m) override { return real->HasConstantDrop(m); }
    void ReadyForNextDrop() override { real->ReadyForNextDrop(); }
    void ConstantDropOff() override { real->ConstantDropOff(); }
    bool HasWaypoint() override { return real->HasWaypoint(); }
    GameObject* WaypointObject() override { return real->WaypointObject(); }
    void SetWayPointIndicator(bool on) override { real->SetWayPointIndicator(on); }
    void FailMission(Behaviour* m) override { real->FailMission(m); }
};

class RecordingBoosters : public BoosterHooks
{
public:
    BoosterHooks* real = nullptr;
    void ResetAllBoosters() override
    {
        CrashJournal().push_back("boosters reset");
        real->ResetAllBoosters();
    }
    void SetBoosterSound(Behaviour* b, bool on) override { real->SetBoosterSound(b, on); }
    bool IsBoosterActive() override { return real->IsBoosterActive(); }
};

// Unlike the two hook recorders this one forwards nothing: it takes the camera's place and notes
// the calls that matter to the order.
class RecordingCamera : public AircraftCamera
{
public:
    SKY_COMPONENT(RecordingCamera)
    void SetTarget(Transform*) override { CrashJournal().push_back("camera target"); }
    void SetPlayerVehicle(AeroplaneController*) override {}
    void SetTransformsForCrashCam() override { CrashJournal().push_back("crash view"); }
    void SetWindEffect(bool) override {}
};

struct CrashRecorder : Behaviour
{
    SKY_COMPONENT(CrashRecorder)
    void OnCrashed()
    {
        // Whether the panel is already visible when the event arrives goes into the same entry,
        // which places the panel before the event without a recorder of its own.
        GameObject* panel = GameObject::Find("CrashPanel");
        CrashJournal().push_back(panel && panel->activeSelf() ? "crashed raised, panel shown" : "crashed raised");
    }
};

// Puts a recorder in front of what is installed for one scope.
template <class Hook, class Recorder> struct Recording
{
    // Initialised before the constructor's body runs, so it holds the finder that was installed
    // before this one.
    typename Hook::Finder was = Hook::Installed();
    // Static because the finder below captures nothing and can reach the recorder and the earlier
    // finder in no other way. Keep one alive per hook and recorder: a second inside the first
    // would take this same finder as its previous one and call itself without end.
    static inline Recorder recorder;
    static inline typename Hook::Finder previous = nullptr;
    Recording()
    {
        previous = was;
        Hook::Install([]() -> Hook* {
            recorder.real = previous ? previous() : nullptr;
            // When the real finder has nothing, null is returned as well, so callers see the same
            // as without a recorder.
            return recorder.real ? &recorder : nullptr;
        });
    }
    // Puts the earlier finder back at the end of the scope, also when an assertion leaves the test
    // early.
    ~Recording() { Hook::Install(was); }
};
} // namespace

TEST_F(FlightTest, ACrashRunsItsPartsInTheirOrderAcrossTheFolders)
{
    CrashScene s = MakeCrashScene();
    Recording<MissionRules, RecordingMissions> missions;
    Recording<BoosterHooks, RecordingBoosters> boosters;
    GameController* gc = GameObject::Create("Game")->AddComponent<GameController>();
    gc->aeroplaneAutoCam = GameObject::Create("Rig")->AddComponent<RecordingCamera>();
    auto* recorder = GameObject::Create("Recorder")->AddComponent<CrashRecorder>();
    AeroplaneController::Crashed.Add(recorder, &CrashRecorder::OnCrashed);
    // Cleared after all the setting up, so the journal holds the crash's own entries.
    CrashJournal().clear();

    s.ac->CrashMethodsCall(MakeGround(0));
    // The whole list is compared, so an extra entry fails too: a "camera target" call during the
    // crash would show up here.
    EXPECT_EQ(CrashJournal(), (std::vector<std::string>{"objectives off", "boosters reset", "crash view",
                                                        "crashed raised, panel shown"}));
}

TEST_F(FlightTest, AWaterCrashSetsTheWaterGravityAndLetsTheWreckSinkThroughTheSurface)
{
    CrashScene s = MakeCrashScene();
    // A gravity unlike the expected one, so -9.8 can only come from the crash.
    Physics::SetGravity({0, -3, 0});
    GameObject* water = GameObject::Create("Lake");
    // The tag decides that this is water; the same call with untagged ground leaves WaterCrashing
    // false.
    water->SetTag("Water");
    WaterCollider* surface = water->AddComponent<WaterCollider>();
    s.ac->CrashMethodsCall(water);
    EXPECT_TRUE(s.ac->PlaneCrashed);
    EXPECT_TRUE(s.ac->WaterCrashing);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.8f, 0));
    // The surface stops colliding at once, with no step in between, so the wreck is not held up by
    // it.
    EXPECT_FALSE(surface->enabled());
}

TEST_F(FlightTest, TheShieldLiftsTheAircraftBy200AndLevelsItInsteadOfCrashing)
{
    CrashScene s = MakeCrashScene();
    StaticVariables::ShieldActive = true;
    // A kinematic body does not fall or drift, so the height can be compared to 0.01 over the
    // whole wait.
    s.ac->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Vector3 start = s.ac->transform()->position();
    s.ac->transform()->SetRotation(Quaternion::Euler(20, 75, 40));
    // The rescue keeps the heading and drops the other two angles: (20, 75, 40) becomes (0, 75,
    // 0).
    s.ac->yRotation = 75;
    s.ac->CrashMethodsCall(MakeGround(0));
    EXPECT_FALSE(s.ac->PlaneCrashed);
    EXPECT_TRUE(s.marker->activeSelf()) << "the objectives stay on";
    Seconds(0.9f);
    EXPECT_NEAR(s.ac->transform()->position().y, start.y, 0.01f) << "not before 0.75 + 0.25 s";
    // 1.1 s in all, just past the full second of delay.
    Seconds(0.2f);
    EXPECT_NEAR(s.ac->transform()->position().y, start.y + 200, 0.01f);
    EXPECT_NEAR(s.ac->newPos.y, start.y + 200, 0.01f);
    EXPECT_TRUE(s.ac->transform()->rotation() == Quaternion::Euler(0, 75, 0));
    EXPECT_EQ(s.counter->crashes, 0);
}

TEST_F(FlightTest, AContactAfterTheMissionIsCompletedOnlySwitchesTheObjectivesOff)
{
    CrashScene s = MakeCrashScene();
    // This flag alone separates the test from an ordinary crash, as the contact is the same.
    s.mission->IsCompleted = true;
    s.ac->CrashMethodsCall(MakeGround(0));
    EXPECT_FALSE(s.marker->activeSelf());
    EXPECT_FALSE(s.ac->PlaneCrashed);
    EXPECT_FALSE(s.ac->m_Immobilized);
    EXPECT_FALSE(s.crashPanel->activeSelf());
    EXPECT_EQ(s.counter->crashes, 0);
    EXPECT_EQ(Haptics::HeavyImpactCount(), 0);
}

TEST_F(FlightTest, ObjectivesReachedAreReportedThroughTheAircraft)
{
    AeroplaneController* ac = MakeAircraft();
    CrashCounter* c = GameObject::Create("Counter")->AddComponent<CrashCounter>();
    GameObject* ring = GameObject::Create("Ring");
    ac->CollidedWithObjective(ring); // no subscribers: nothing happens
    // The first call came before this subscription, so the ring seen below is from the second.
    AeroplaneController::OnObjectiveCompleted.Add(c, &CrashCounter::OnObjective);
    ac->CollidedWithObjective(ring);
    EXPECT_EQ(c->objective, ring);
}

TEST_F(FlightTest, TheModelIsTheAircraftsOwnPlaneModel)
{
    // The other aircraft and its model come first and carry the same tag, so a search through the
    // whole world could pick the wrong one.
    AeroplaneController* other = MakeAircraft({50, 500, 0});
    GameObject* otherModel = GameObject::Create("OtherModel");
    otherModel->SetTag("PlaneModel");
    otherModel->transform()->SetParent(other->transform(), false);
    AeroplaneController* ac = MakeAircraft();
    GameObject* model = GameObject::Create("Model");
    model->SetTag("PlaneModel");
    model->transform()->SetParent(ac->transform(), false);
    ac->SetPlaneModel();
    EXPECT_EQ(ac->m_PlaneModel.Get(), model);
    ac->SetPlaneModelVisibility(false);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(ac->gameObject()->activeSelf()) << "the model's parent (here the aircraft) goes too";
}

TEST_F(FlightTest, EndingABoosterDuringATutorialSnapsTheFieldOfViewTo65)
{
    AeroplaneController* ac = MakeAircraft();
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    GameObject* camObj = GameObject::Create("Camera");
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 65; // a rig of the angle the booster hooks are written for
    CameraFOVInterpolation* fov = camObj->AddComponent<CameraFOVInterpolation>();
    gc->CameraFOVInterpolation = fov;
    gc->aeroplaneController = ac;
    TutorialController* tut = GameObject::Create("Tutorials")->AddComponent<TutorialController>();
    Steps(1);

    ac->ActivateSpeedBooster(nullptr);
    // Beyond the end of the widening, so the view stands still at 75 when the tutorial begins.
    Seconds(2.2f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75);
    // Set while the booster runs, so it affects the ending and not the start.
    tut->onGoingTutorial = true;
    ac->DeActivateSpeedBooster(nullptr);
    EXPECT_FLOAT_EQ(fov->initialFOV, 75);
    EXPECT_FLOAT_EQ(fov->targetFOV, 65);
    EXPECT_FLOAT_EQ(fov->interpolationTime, 0.2f);
    // Just past the 0.2 s expected in a tutorial; an ordinary ending is given over a second in the
    // tests below.
    Seconds(0.24f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 65);
    EXPECT_FALSE(fov->isInterpolating);
}

TEST_F(FlightTest, TheShieldHookSetsTheGlobalFlagAndTheBubble)
{
    AeroplaneController* ac = MakeAircraft();
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    gc->aeroplaneController = ac;
    GameObject* bubble = GameObject::Create("Shield");
    bubble->SetActive(false);
    ac->m_ShieldObj = bubble;
    ac->ActivateShield(nullptr);
    EXPECT_TRUE(StaticVariables::ShieldActive);
    EXPECT_TRUE(bubble->activeSelf());
    // Ending all boosters has to clear the static flag and hide the bubble together, or the
    // aircraft would look unprotected while still being rescued.
    BoostersController::Instance()->ResetAllBoosters();
    EXPECT_FALSE(StaticVariables::ShieldActive);
    EXPECT_FALSE(bubble->activeSelf());
}
namespace
{
struct FovRig
{
    AeroplaneController* ac;
    GameController* gc;
    Camera* cam;
    CameraFOVInterpolation* fov;
};
// An aircraft and a rig camera whose own field of view is `own`.
FovRig MakeFovRig(float own)
{
    // The pointers start without values and are all filled in before the rig is returned.
    FovRig r;
    r.ac = FlightTest::MakeAircraft();
    r.gc = GameObject::Create("GameController")->AddComponent<GameController>();
    GameObject* camObj = GameObject::Create("Camera");
    r.cam = camObj->AddComponent<Camera>();
    // Set before the interpolation component is added, so that the angle it can find on the camera
    // is the rig's own.
    r.cam->fieldOfView = own;
    r.fov = camObj->AddComponent<CameraFOVInterpolation>();
    r.gc->CameraFOVInterpolation = r.fov;
    r.gc->aeroplaneMainCamera = r.cam;
    r.gc->aeroplaneController = r.ac;
    FlightTest::Steps(1);
    return r;
}
} // namespace

TEST_F(FlightTest, ABoosterWidensTheRigsOwnViewAndGivesItBack)
{
    FovRig r = MakeFovRig(60);
    r.ac->ActivateSpeedBooster(nullptr);
    // The start is read straight after activation, before any time passes; a fixed start of 65
    // would show as a jump of five degrees.
    EXPECT_FLOAT_EQ(r.fov->initialFOV, 60) << "from where the view is: no jump to 65";
    Seconds(2.2f);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 70) << "ten degrees wider, as 65 to 75";
    r.ac->DeActivateSpeedBooster(nullptr);
    // Narrowing is complete within 1.2 s.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60) << "the rig's own view again, not 65";
}

TEST_F(FlightTest, EndingEveryBoosterTouchesOnlyWhatRuns)
{
    FovRig r = MakeFovRig(60);
    GameObject* trails = GameObject::Create("Trails");
    trails->SetActive(false); // switched off by something else
    r.ac->m_PlaneTrails = trails;
    // With no booster running, this call must not start a change of view or switch on trails that
    // something else turned off.
    BoostersController::Instance()->ResetAllBoosters();
    EXPECT_FALSE(r.fov->isInterpolating) << "no booster ran: the view is left alone";
    EXPECT_FALSE(trails->activeSelf());
    Seconds(1);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60);

    r.ac->ActivateBarrelRoll(nullptr);
    EXPECT_TRUE(r.ac->BoosterEffectOn(AeroplaneController::BoosterEffect::BarrelRoll));
    // The roll is cut off partway, so the reset has to deal with a view that is still changing.
    Seconds(0.5f);
    BoostersController::Instance()->ResetAllBoosters();
    EXPECT_FALSE(r.ac->BoosterEffectOn(AeroplaneController::BoosterEffect::BarrelRoll));
    EXPECT_TRUE(trails->activeSelf()) << "the roll's trails come back";
    // The target is the rig's own 60, wherever the view had got to when the roll ended.
    EXPECT_FLOAT_EQ(r.fov->targetFOV, 60);
    Seconds(2.2f);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60);
}

TEST_F(FlightTest, ACrashDuringABoosterKeepsTheCrashViewsOwnAngle)
{
    FovRig r = MakeFovRig(60);
    // 55 differs from the rig's own 60 and from the booster's 70, so the final angle shows which
    // of the three won.
    r.gc->crashCamFieldofView = 55;
    GameObject* rigObj = GameObject::Create("Rig");
    r.gc->aeroplaneAutoCam = rigObj->AddComponent<AutoCam>();
    r.ac->ActivateSpeedBooster(nullptr);
    // One second in, the widening is still running when the crash comes.
    Seconds(1);
    r.ac->CrashMethodsCall(MakeGround(0));
    ASSERT_TRUE(r.ac->PlaneCrashed);
    // Longer than the widening needed, so if it had gone on it would have taken the view to 70 by
    // now.
    Seconds(3);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 55);
}
} // namespace sky::test
