// The scripted sequences of the trigger volumes: rescue, capture, cargo loading and the drop
// run hold the aircraft while their animation plays and report at the end (the drop run
// leaves the report to the drop); fires shrink under the water and go out; sprayed fields count
// once.
#include "MissionTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "flight/GameController.h"
#include "missions/InteractionManager.h"
#include "missions/MissionCollider.h"
#include "missions/MissionColliderFire.h"
#include "missions/MissionColliderPesticide.h"
#include "missions/MissionObjects.h"
#include "missions/RescueAnimControl.h"

namespace sky::test
{
// Builds a small mission world, sends a sensor into a tagged volume and steps simulated time to
// watch what the volume starts. Begin() comes before VolumeOnFirstMarker(), which hangs its volume
// under a marker that has to exist, and MakeAircraft() comes before EnterVolume(), which is called
// on the sensor it fills in. From there control passes through EnterVolume() or
// OnParticleCollision() into timed sequences, and the checks read the aircraft, the films and
// Working()->CurrentAmount between steps. Most waits are chosen to land just before or just after
// a duration that was set on the mission or the component.
class Sequences : public MissionTest
{
public:
    // A flying aircraft with its mission sensor, known to the gameplay controller.
    void MakeAircraft()
    {
        GameObject* plane = GameObject::Create("Plane");
        // Without gravity the aircraft stays where a test or a sequence puts it, so the position
        // checks do not have to allow for a fall.
        plane->AddComponent<Rigidbody>()->SetUseGravity(false);
        aircraft = plane->AddComponent<AeroplaneController>();
        GameObject* model = GameObject::Create("Model");
        // The model hangs two levels below the aircraft, under a Body. Hiding m_PlaneModel
        // therefore leaves the aircraft object itself active.
        model->transform()->SetParent(GameObject::Create("Body")->transform(), false);
        model->transform()->parent()->SetParent(plane->transform(), false);
        aircraft->m_PlaneModel = model;
        GameObject* sensor = GameObject::Create("PlaneCollider");
        sensor->transform()->SetParent(plane->transform(), false);
        this->sensor = sensor->AddComponent<MissionCollider>();
        GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
        // The controller gets its aircraft before the first frame runs, so nothing in that frame
        // meets an empty reference.
        gc->aeroplaneController = aircraft;
        Frames(1);
        // Set after the frame and before any volume is entered. The cargo test depends on it: its
        // check that the flag has dropped to false would prove nothing if it had never been true.
        aircraft->m_HasTakenFlight = true;
    }
    // A volume with `tag` under the marker of objective 0.
    GameObject* VolumeOnFirstMarker(const char* tag)
    {
        GameObject* v = GameObject::Create(tag);
        v->SetTag(tag);
        // Passing false keeps the local transform, so the volume sits exactly on the marker. The
        // parent matters as much as the place, because it ties the volume to objective 0.
        v->transform()->SetParent(Marker(0)->transform(), false);
        return v;
    }
    AeroplaneController* aircraft = nullptr;
    MissionCollider* sensor = nullptr;
};

TEST_F(Sequences, ARescueHoldsTheAircraftWhileTheEndAnimationPlaysThenCounts)
{
    Mission* m = AddMission("Rescue", Enums::MissionType::Checkpoints, 2, 2);
    GameObject* endAnim = GameObject::Create("Helicopter");
    // Switched off beforehand, so finding it active later can only be the work of the sequence.
    endAnim->SetActive(false);
    m->EndAnim = endAnim;
    m->EndAnimTime = 2;
    Begin(m);
    MakeAircraft();
    TakeOff();
    GameObject* volume = VolumeOnFirstMarker("Rescue");
    sensor->EnterVolume(volume);
    EXPECT_FALSE(Marker(0)->activeSelf()) << "the rescue point goes at once";
    // The film does not have to start in the frame of entry: it is only looked for after 0.6 s.
    // The marker, in contrast, is checked with no time passed at all.
    Seconds(0.6f);
    EXPECT_TRUE(endAnim->activeSelf());
    EXPECT_TRUE(StaticVariables::CutSceneActive);
    // Now 1.1 s after entry and still inside the 2 s animation, so the objective must not have
    // been counted yet.
    Seconds(0.5f);
    EXPECT_TRUE(aircraft->m_Immobilized);
    EXPECT_FALSE(aircraft->m_PlaneModel->activeSelf()) << "the aircraft is out of the picture";
    EXPECT_EQ(Working()->CurrentAmount, 0);
    // At 3.1 s the animation is over wherever it began within the first 0.6 s, since it then ends
    // by 2.6 s. Everything the sequence took away has to be back by the time the count rises.
    Seconds(2);
    EXPECT_FALSE(aircraft->m_Immobilized);
    EXPECT_TRUE(aircraft->m_PlaneModel->activeSelf());
    EXPECT_FALSE(endAnim->activeSelf());
    EXPECT_FALSE(StaticVariables::CutSceneActive);
    EXPECT_EQ(Working()->CurrentAmount, 1) << "counted at the end of the sequence";
}

// The rescue film: the ladder unrolls, the person climbs from the ground to the door, then each
// shot follows the one before; switched off, the waiting person and the flare are back.
TEST_F(Sequences, TheRescueFilmLetsTheLadderDownLiftsThePersonAndShowsEachShotInTurn)
{
    auto make = [](const char* name, GameObject* parent = nullptr, bool active = true) {
        GameObject* g = GameObject::Create(name);
        if (parent)
            g->transform()->SetParent(parent->transform(), false);
        g->SetActive(active);
        return g;
    };
    GameObject* waiting = make("Waiting");
    GameObject* flare = make("Flare");
    // The film stays off until every field of its control is filled in. Switching it on is what
    // starts the sequence, and by then all the references are in place.
    GameObject* film = make("Film", nullptr, false);
    GameObject* hover = make("Hover", film);
    GameObject* fly = make("FlyAway", film, false);
    GameObject* land = make("Land", film, false);
    GameObject* celebrate = make("Celebrate", film, false);
    GameObject* ladder = make("Ladder", hover);
    GameObject* climber = make("Climber", film);
    GameObject* from = make("From", hover);
    GameObject* to = make("To", hover);
    from->transform()->SetPosition({0, 0, 0});
    // A climb from 0 to 20 makes the expected height easy to work out: half of the climbing time
    // gives y = 10.
    to->transform()->SetPosition({0, 20, 0});
    auto* r = film->AddComponent<RescueAnimControl>();
    r->Heli_Rescue_Object = hover;
    // The climb gets what the ladder leaves of this shot: 6 s less 2 s of unrolling is 4 s, or 5
    // units a second over the 20 units.
    r->Heli_Rescue_Time = 6;
    r->Ladder_Time = 2;
    r->Ruvo_InDanger = waiting;
    r->Ruvo_InRescue = climber;
    r->RuvoIR_initialPos = from->transform();
    r->RuvoIR_topPos = to->transform();
    r->GreenPoleHighLighter = flare;
    r->Ladder = ladder;
    r->Heli_FlyAway_Object = fly;
    r->Heli_FlyAway_Time = 3;
    r->Heli_Land_Object = land;
    r->Heli_Land_Time = 3;
    r->Heli_Celebrate_Object = celebrate;
    r->Heli_Celebrate_Time = 5;
    film->SetActive(true);
    Frames(1);
    EXPECT_FALSE(waiting->activeSelf()) << "the film's own person takes the waiting one's place";
    EXPECT_FALSE(flare->activeSelf());
    // The ladder unrolls by its y scale, from 0 to 1 over Ladder_Time. One frame in, it is still
    // almost rolled up, and the tolerance of 0.05 stands for 0.1 s of unrolling.
    EXPECT_NEAR(ladder->transform()->localScale().y, 0, 0.05f);
    Seconds(1);
    EXPECT_NEAR(ladder->transform()->localScale().y, 0.5f, 0.05f) << "half way down after half its time";
    EXPECT_NEAR(climber->transform()->position().y, 0, 1e-3f) << "waiting at the foot of the ladder";
    // About 4 s into the shot: 2 s for the ladder and 2 s of climbing at 5 units a second give y =
    // 10. The tolerance of 0.5 allows a timing slip of 0.1 s.
    Seconds(3);
    EXPECT_NEAR(ladder->transform()->localScale().y, 1, 1e-3f);
    EXPECT_NEAR(climber->transform()->position().y, 10, 0.5f) << "half way up, 2 s into a 4 s climb";
    // The first shot lasts 6 s and this wait ends at about 6.3 s. The two waits of 3.25 s below
    // likewise pass the 3 s shots by a small margin, so a few frames lost at each change do no
    // harm.
    Seconds(2.3f);
    EXPECT_FALSE(hover->activeSelf());
    EXPECT_TRUE(fly->activeSelf());
    Seconds(3.25f);
    EXPECT_FALSE(fly->activeSelf());
    EXPECT_TRUE(land->activeSelf());
    Seconds(3.25f);
    EXPECT_FALSE(land->activeSelf());
    EXPECT_TRUE(celebrate->activeSelf());
    // At about 12.8 s the last shot, which would run to about 17 s, is cut short. The reset must
    // therefore work from the middle of a shot and not only after the film has run out.
    film->SetActive(false);
    EXPECT_TRUE(waiting->activeSelf());
    EXPECT_TRUE(flare->activeSelf());
    EXPECT_TRUE(hover->activeSelf()) << "ready for the next time";
    EXPECT_FALSE(celebrate->activeSelf());
    EXPECT_NEAR(climber->transform()->position().y, 0, 1e-3f);
}

TEST_F(Sequences, ACapturePlaysTheCurrentObjectivesAnimationThenCounts)
{
    Mission* m = AddMission("Capture", Enums::MissionType::Checkpoints, 2, 2);
    GameObject* film = GameObject::Create("Film");
    film->SetActive(false);
    m->MissionObjectives[0].CheckPointAnim = film;
    m->MissionObjectives[0].CPAnimLifetime = 1.5f;
    Begin(m);
    MakeAircraft();
    TakeOff();
    sensor->EnterVolume(VolumeOnFirstMarker("Capture"));
    // No time passes between entry and these checks: a capture holds the aircraft and shows its
    // film within the EnterVolume() call, where the rescue is given time to start.
    EXPECT_TRUE(aircraft->m_Immobilized);
    EXPECT_TRUE(film->activeSelf());
    // The waits of 1.4 s and then 0.2 s enclose the lifetime of 1.5 s: nothing is counted before
    // it, and at 1.6 s the film is gone, the aircraft is free and the count is 1.
    Seconds(1.4f);
    EXPECT_EQ(Working()->CurrentAmount, 0);
    Seconds(0.2f);
    EXPECT_FALSE(film->activeSelf());
    EXPECT_FALSE(aircraft->m_Immobilized);
    EXPECT_EQ(Working()->CurrentAmount, 1);
    // The second capture films with the second objective's camera.
    GameObject* second = GameObject::Create("SecondFilm");
    second->SetActive(false);
    // Assigned only after the first capture is over, so the film has to be looked up when the
    // volume is entered. The count of 1 makes objective 1 the current one.
    m->MissionObjectives[1].CheckPointAnim = second;
    m->MissionObjectives[1].CPAnimLifetime = 1;
    GameObject* volume = GameObject::Create("Volume");
    volume->SetTag("Capture");
    volume->transform()->SetParent(Marker(1)->transform(), false);
    sensor->EnterVolume(volume);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(film->activeSelf());
    Seconds(1.1f);
    EXPECT_EQ(Working()->CurrentAmount, 2);
}

TEST_F(Sequences, CargoLoadingPutsTheAircraftOnItsStandAndWaitsForTheNextTakeOff)
{
    Mission* m = AddMission("Cargo", Enums::MissionType::Checkpoints, 2, 2);
    GameObject* loading = GameObject::Create("Loading");
    loading->SetActive(false);
    m->EndAnim = loading;
    m->EndAnimTime = 1;
    Begin(m);
    MakeAircraft();
    TakeOff();
    GameObject* zone = VolumeOnFirstMarker("AirportLoading");
    GameObject* stand = GameObject::Create("Stand");
    stand->transform()->SetPositionAndRotation({100, 5, 200}, Quaternion::Euler(0, 90, 0));
    // PlanePos is where the aircraft stands once the loading is done. The drop run uses the same
    // field for the place where it holds the aircraft.
    zone->AddComponent<MissionObjects>()->PlanePos = stand->transform();
    // About 70 units from the origin, so the check below that the aircraft is at the origin can
    // only pass if the sequence moved it.
    aircraft->transform()->SetPosition({50, 2, 50});
    sensor->EnterVolume(zone);
    EXPECT_TRUE(StaticVariables::PlaneLandedOnParking);
    EXPECT_FALSE(aircraft->m_HasTakenFlight) << "the next objective waits for the next take-off";
    EXPECT_LT(aircraft->transform()->position().Magnitude(), 0.01f) << "out of sight at the origin meanwhile";
    Seconds(0.35f);
    EXPECT_TRUE(loading->activeSelf());
    // 1.65 s after entry. The film was running by 0.35 s and lasts 1 s, so it is over by 1.35 s
    // and the aircraft has been moved from the origin to its stand.
    Seconds(1.3f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(aircraft->m_Immobilized);
    EXPECT_LT((aircraft->transform()->position() - Vector3(100, 5, 200)).Magnitude(), 0.01f);
    EXPECT_EQ(Working()->CurrentAmount, 1);
}

TEST_F(Sequences, TheDropRunHoldsTheAircraftOverTheZoneAndPlaysTheDropFilm)
{
    Mission* m = AddMission("Drop", Enums::MissionType::Checkpoints, 2, 2);
    GameObject* film = GameObject::Create("DropFilm");
    film->SetActive(false);
    m->MissionObjectives[0].CheckPointAnim = film;
    m->MissionObjectives[0].CPAnimLifetime = 3;
    Begin(m);
    MakeAircraft();
    TakeOff();
    GameObject* zone = VolumeOnFirstMarker("DropZone");
    GameObject* over = GameObject::Create("Over");
    over->transform()->SetPosition({0, 80, 300});
    zone->AddComponent<MissionObjects>()->PlanePos = over->transform();
    sensor->EnterVolume(zone);
    EXPECT_TRUE(StaticVariables::DropAnimActive);
    EXPECT_TRUE(aircraft->m_Immobilized);
    EXPECT_LT((aircraft->transform()->position() - Vector3(0, 80, 300)).Magnitude(), 0.01f);
    // The film is also handed on through a static reference, which lets code outside this sequence
    // reach the film that is playing.
    EXPECT_EQ(StaticVariables::DropAnim.Get(), film);
    EXPECT_TRUE(film->activeSelf());
    EXPECT_TRUE(manager->interactionManager->dropOffered);
    // One second longer than the film's 3 s lifetime, so a count made at its end would show up
    // here.
    Seconds(4);
    EXPECT_EQ(Working()->CurrentAmount, 0) << "the drop reports, not the run";
}

TEST_F(Sequences, AFireShrinksOnlyUnderWaterUntilItIsSmallThenGoesOutByItself)
{
    Mission* m = AddMission("Fire", Enums::MissionType::MultipleCheckpoints, 1, 1);
    Begin(m);
    MakeAircraft();
    TakeOff();
    GameObject* fireObject = GameObject::Create("Fire");
    fireObject->transform()->SetLocalScale({10, 10, 10});
    auto* fire = fireObject->AddComponent<MissionColliderFire>();
    fire->ScaleDown_Duration = 2;
    fire->Final_Delay = 1;
    GameObject* ring = GameObject::Create("OuterRing");
    // As a child the ring would shrink along with the fire, which is why the first hit has to
    // detach it.
    ring->transform()->SetParent(fireObject->transform(), false);
    fire->OuterFireIndicator = ring;
    Frames(1);
    float start = fireObject->transform()->localScale().Magnitude();

    // The hit is made by calling the handler directly. It gets no object, so it must work without
    // looking at what struck the fire.
    fire->OnParticleCollision(nullptr);
    EXPECT_EQ(ring->transform()->parent(), nullptr) << "the ring stays its size";
    Frames(10);
    float afterOneHit = fireObject->transform()->localScale().Magnitude();
    EXPECT_LT(afterOneHit, start);
    // The start size is the length of (10, 10, 10), about 17.3, so one hit may take it down to no
    // less than about 15.6. The next ten frames without water must leave it exactly as it is.
    EXPECT_GT(afterOneHit, 0.9f * start) << "one hit, then missed: it stops shrinking";
    Frames(10);
    EXPECT_FLOAT_EQ(fireObject->transform()->localScale().Magnitude(), afterOneHit);

    // Kept under the water until it is small.
    for (int i = 0; i < 80 && fireObject->transform()->localScale().Magnitude() > 0.35f * start; ++i)
    {
        // Water has to be renewed before each frame, since a single hit only shrinks the fire
        // briefly. The limit of 80 rounds ends the loop even if the fire never gets small.
        fire->OnParticleCollision(nullptr);
        Frames(1);
    }
    // An assertion rather than an expectation: if the fire is still large here, it would not burn
    // out by itself and the checks below would mean nothing.
    ASSERT_LT(fireObject->transform()->localScale().Magnitude(), 0.4f * start);
    // No more water: it goes on shrinking to nothing by itself.
    for (int i = 0; i < 100 && fireObject->activeSelf(); ++i)
        Frames(1);
    EXPECT_FALSE(fireObject->activeSelf()) << "out by itself";
    EXPECT_EQ(Working()->CurrentAmount, 0);
    // 0.9 s and then 1.1 s after the fire went out enclose Final_Delay of 1 s. The report arrives
    // although the fire object is already switched off, so the delay must outlast the object's
    // active state.
    Seconds(0.9f);
    EXPECT_EQ(Working()->CurrentAmount, 0);
    Seconds(0.2f);
    EXPECT_EQ(Working()->CurrentAmount, 1) << "the empty report after the final delay counts";
}

TEST_F(Sequences, ASprayedFieldCountsOnceHoweverOftenItIsHit)
{
    Mission* m = AddMission("Fields", Enums::MissionType::MultipleCheckpoints, 2, 2);
    Begin(m);
    MakeAircraft();
    TakeOff();
    GameObject* fieldObject = GameObject::Create("Field");
    BoxCollider* box = fieldObject->AddComponent<BoxCollider>();
    auto* field = fieldObject->AddComponent<MissionColliderPesticide>();
    field->waitBeforeObjectiveDone = 1;
    Frames(1);
    field->OnParticleCollision(nullptr);
    // Two hits fall in the same frame and a third one frame later, because water particles can
    // arrive either way. All three must end in a single report.
    field->OnParticleCollision(nullptr);
    Frames(1);
    field->OnParticleCollision(nullptr);
    Seconds(0.9f);
    EXPECT_EQ(Working()->CurrentAmount, 0);
    Seconds(0.3f);
    EXPECT_EQ(Working()->CurrentAmount, 1);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(fieldObject->activeSelf());
    // Long enough for a second wait of 1 s, started by one of the later hits, to run out and show
    // up as a count of 2.
    Seconds(1);
    EXPECT_EQ(Working()->CurrentAmount, 1);
}
} // namespace sky::test
