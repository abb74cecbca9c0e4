// The follow camera: turning against the target's spin rate, orbiting by drag and its timeout,
// viewpoints, the crash placement, and the field-of-view animator.
#include <cmath>

#include "cameras/AlternateCam.h"
#include "cameras/AutoCam.h"
#include "cameras/CameraFOVInterpolation.h"
#include "cameras/PreviousTransform.h"
#include "engine/render/Camera.h"
#include "flight/CameraConfig.h"
#include "flight/FlightTestSupport.h"
#include "missions/Quest.h"

namespace sky::test
{
namespace
{
// The parts of one camera rig: the root carries both camera scripts, the pivot hangs under it and
// the camera under the pivot. The pointers own nothing and hold only while the world keeps the
// objects.
struct Rig
{
    AutoCam* cam;
    AlternateCam* alternate;
    GameObject* pivot;
    GameObject* camera;
    Transform* target;
};

// Builds a rig whose camera moves only when a test calls FollowTarget, so that times can be
// counted in exact steps. Tests of start-up and of the field of view make their own objects
// instead.
class FollowCamera : public FlightTest
{
protected:
    Rig MakeRig()
    {
        GameObject* root = GameObject::Create("MainPlaneCam");
        GameObject* pivot = GameObject::Create("Pivot");
        pivot->transform()->SetParent(root->transform(), false);
        // The home position of the pivot. The crash and viewpoint tests compare against these
        // numbers, so a change here must be made there too.
        pivot->transform()->SetLocalPosition({0, 3, -12});
        // The pivot and the camera each record their pose, which is what lets the rig return home
        // after a viewpoint is left.
        pivot->AddComponent<PreviousTransform>();
        GameObject* camera = GameObject::Create("MainCamera");
        camera->transform()->SetParent(pivot->transform(), false);
        camera->AddComponent<Camera>();
        camera->AddComponent<PreviousTransform>();
        AutoCam* cam = root->AddComponent<AutoCam>();
        // The target is handed over below, so the search for an object tagged Player is switched
        // off.
        cam->m_AutoTargetPlayer = false;
        // With manual updates a world step does not follow the target, and each FollowTarget call
        // is the only one for its slice of time.
        cam->m_UpdateType = UpdateType::ManualUpdate;
        AlternateCam* alt = root->AddComponent<AlternateCam>();
        alt->m_Pivot = pivot;
        alt->m_Camera = camera;
        // Starts disabled; giving it a target switches it on, and clearing the target switches it
        // off again.
        alt->SetEnabled(false);
        cam->m_AlternateCam = alt;
        GameObject* target = GameObject::Create("Target");
        cam->SetTarget(target->transform());
        // One step lets the scripts start up after all their references are set.
        Steps(1);
        return {cam, alt, pivot, camera, target->transform()};
    }
};

// Spins the target about world up at `degreesPerSecond` for `seconds`, following each step.
void Spin(Rig& r, float degreesPerSecond, float seconds)
{
    const float dt = 0.02f;
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i)
    {
        // The target turns before the camera follows, so each call sees one step of spin: at 60
        // degrees per second and 0.02 s that is 1.2 degrees.
        r.target->Rotate(Vector3(0, degreesPerSecond * dt, 0), Space::World);
        r.cam->FollowTarget(dt);
    }
}
} // namespace

TEST_F(FollowCamera, TurnsAtFullRateBelowThreeQuartersOfTheSpinLimitAndStopsTurningAboveIt)
{
    Rig r = MakeRig();
    // The turn amount climbs slowly, so this run lasts 6 s, while the drop in the next one needs
    // only 1 s.
    Spin(r, 60, 6);
    EXPECT_GT(r.cam->m_CurrentTurnAmount, 0.95f) << "60 deg/s is below 67.5: full rate (it recovers slowly)";
    Spin(r, 120, 1);
    EXPECT_LT(r.cam->m_CurrentTurnAmount, 0.02f) << "above 90 deg/s the camera stops turning (and drops fast)";
    // The turn amount falls evenly from 1 at 67.5 to 0 at 90, so 78.75 gives (90 - 78.75) / 22.5 =
    // 0.5. It climbs from near 0 here, hence the long 8 s.
    Spin(r, 78.75f, 8);
    EXPECT_NEAR(r.cam->m_CurrentTurnAmount, 0.5f, 0.02f) << "half way between 67.5 and 90";
    r.cam->m_SpinTurnLimit = 0;
    Spin(r, 400, 0.1f);
    EXPECT_EQ(r.cam->m_CurrentTurnAmount, 1) << "no limit: always full rate";
}

TEST_F(FollowCamera, FollowsThePositionExactlyAndTheAttitudeWithALag)
{
    Rig r = MakeRig();
    r.target->SetPosition({100, 50, 20});
    r.target->SetRotation(Quaternion::Euler(0, 90, 0));
    r.cam->m_CurrentTurnAmount = 1;
    // The target has just jumped by 90 degrees, which over one 0.02 s step would count as a spin
    // of 4500 degrees per second and stop the turning. Without a limit only the lag is measured.
    r.cam->m_SpinTurnLimit = 0;
    r.cam->FollowTarget(0.02f);
    EXPECT_EQ(r.cam->transform()->position(), Vector3(100, 50, 20));
    float yaw = r.cam->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 5.0f) << "turn speed 1 per second: a small step towards 90";
    r.cam->FollowTarget(0);
    EXPECT_NEAR(r.cam->transform()->eulerAngles().y, yaw, 1e-4f) << "dt 0 does nothing";
}

TEST_F(FollowCamera, TheOrbitReturnsTwoSecondsAfterTheDragOnlyWhenFast)
{
    Rig r = MakeRig();
    // Slow flight: the timeout that ends an orbit applies only at higher speed, such as the 20
    // used further down.
    r.cam->m_PlayerSpeed = 5;
    r.cam->OnDrag({100, 0});
    EXPECT_TRUE(r.cam->orbitable);
    EXPECT_NEAR(r.cam->orbitX, 15, 1e-4f); // 100 x 7.5 x 0.02 from the current yaw of 0
    // 500 steps of 0.02 s make 10 s, five times the timeout, so an orbit that still stands is not
    // merely waiting to expire.
    for (int i = 0; i < 500; ++i)
        r.cam->FollowTarget(0.02f);
    EXPECT_TRUE(r.cam->orbitable) << "slow: the orbit stays";
    EXPECT_TRUE(r.cam->transform()->rotation() == Quaternion::Euler(r.cam->orbitY, r.cam->orbitX, 0));

    r.cam->m_PlayerSpeed = 20;
    // A new drag restarts the timeout. 95 steps then reach 1.9 s, and 8 more reach 2.06 s, just
    // past the 2 s.
    r.cam->OnDrag({10, 0});
    for (int i = 0; i < 95; ++i)
        r.cam->FollowTarget(0.02f);
    EXPECT_TRUE(r.cam->orbitable) << "1.9 s after the drag";
    for (int i = 0; i < 8; ++i)
        r.cam->FollowTarget(0.02f);
    EXPECT_FALSE(r.cam->orbitable) << "2 s after the drag (and a step to notice)";
    EXPECT_EQ(r.cam->orbitX, 0);
}

TEST_F(FollowCamera, NearTheGroundTheOrbitStaysAboveTheHorizon)
{
    Rig r = MakeRig();
    AeroplaneController* ac = MakeAircraft();
    r.cam->playerVehicle = ac;
    // Written by hand; no world step runs in this test, so nothing in it updates the altitude from
    // the aircraft's position.
    ac->Altitude = 5;
    r.cam->OnDrag({0, 1000}); // drag up: orbitY -= 100
    r.cam->FollowTarget(0.02f);
    // The drag alone would give -100. The follow step clamps it to the range used near the ground,
    // 0 to 45.
    EXPECT_EQ(r.cam->orbitY, 0);
    // Adds 300 to the pitch, far beyond the upper end, so the result is held at 45.
    r.cam->OnDrag({0, -3000});
    r.cam->FollowTarget(0.02f);
    EXPECT_EQ(r.cam->orbitY, 45);
    // Higher up the limit of 45 no longer applies, so the same kind of drag carries the pitch past
    // it.
    ac->Altitude = 50;
    r.cam->OnDrag({0, -1000});
    r.cam->FollowTarget(0.02f);
    EXPECT_GT(r.cam->orbitY, 45);
}

TEST_F(FollowCamera, TheCrashPlacementMovesThePivotAndNarrowsTheView)
{
    Rig r = MakeRig();
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    CameraConfig* config = GameObject::Create("Config")->AddComponent<CameraConfig>();
    config->xAxis = 2;
    config->height_crashCam = 9;
    config->distance_crashCam = -24;
    config->rotation_crashCam = {18, 0, 0};
    gc->cameraConfig = config;
    gc->aeroplaneMainCamera = r.camera->GetComponent<Camera>();
    gc->crashCamFieldofView = 42;

    Quest* quest = GameObject::Create("Quest")->AddComponent<Quest>();
    quest->m_Mission = GameObject::Create("Mission")->AddComponent<Mission>();
    // A completed mission makes the crash placement return without touching the pivot, so the
    // first call must leave it at home.
    quest->m_Mission->IsCompleted = true;
    r.cam->SetTransformsForCrashCam();
    EXPECT_EQ(r.pivot->transform()->localPosition(), Vector3(0, 3, -12)) << "skipped after success";

    quest->m_Mission->IsCompleted = false;
    r.cam->SetTransformsForCrashCam();
    // The config's sideways offset, height and distance become the pivot's local x, y and z, in
    // that order.
    EXPECT_EQ(r.pivot->transform()->localPosition(), Vector3(2, 9, -24));
    EXPECT_NEAR(r.pivot->transform()->localEulerAngles().x, 18, 1e-3f);
    EXPECT_FLOAT_EQ(r.camera->GetComponent<Camera>()->fieldOfView, 42);
}

TEST_F(FollowCamera, TheStartPlacementComesFromTheTargetsCameraConfig)
{
    GameObject* plane = GameObject::Create("Plane");
    plane->SetTag("Player");
    CameraConfig* config = plane->AddComponent<CameraConfig>();
    config->height = 4;
    config->distance = -15;
    config->rotation = {10, 0, 0};
    GameObject* root = GameObject::Create("Rig");
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->transform()->SetParent(root->transform(), false);
    GameObject* camera = GameObject::Create("Camera");
    camera->transform()->SetParent(pivot->transform(), false);
    camera->AddComponent<Camera>();
    // Added last and with its default settings, so that the tagged plane and the pivot already
    // exist when its first step looks for them. The plane stands at the origin, which makes the
    // pivot's world position equal to the configured offsets.
    AutoCam* cam = root->AddComponent<AutoCam>();
    Steps(1);
    EXPECT_EQ(cam->Target(), plane->transform()) << "found by the Player tag";
    EXPECT_EQ(pivot->transform()->position(), Vector3(0, 4, -15));
    EXPECT_NEAR(pivot->transform()->eulerAngles().x, 10, 1e-3f);
}

TEST_F(FollowCamera, ViewpointsCycleThroughTheMountsAndBackToTheMainView)
{
    Rig r = MakeRig();
    AeroplaneController* ac = MakeAircraft();
    GameObject* mounts[2];
    for (int i = 0; i < 2; ++i)
    {
        mounts[i] = GameObject::Create(i ? "TailView" : "CockpitView");
        mounts[i]->transform()->SetParent(ac->transform(), false);
        mounts[i]->transform()->SetLocalPosition({0, 1, static_cast<float>(i)});
        GameObject* c = GameObject::Create("Cam");
        c->transform()->SetParent(mounts[i]->transform(), false);
        c->AddComponent<Camera>();
    }
    // Added after the mounts because it gathers the cameras below the aircraft as it is created;
    // the list is checked before any step runs.
    CameraConfig* config = ac->gameObject()->AddComponent<CameraConfig>();
    ASSERT_EQ(config->m_cameras.size(), 2u);
    // The cycle has three stops: the two mounts in order, then null for the main view, then the
    // first mount again.
    EXPECT_EQ(config->ToggleCam(), mounts[0]->transform());
    EXPECT_EQ(config->ToggleCam(), mounts[1]->transform());
    EXPECT_EQ(config->ToggleCam(), nullptr);
    EXPECT_EQ(config->ToggleCam(), mounts[0]->transform());
    // Resetting from the first mount returns the main view at once and puts the index back to 0.
    EXPECT_EQ(config->ResetCam(), nullptr);
    EXPECT_EQ(config->m_CurrentCam, 0);

    Steps(1); // PreviousTransform records the poses
    r.alternate->SetTarget(mounts[1]->transform());
    EXPECT_TRUE(r.alternate->enabled());
    EXPECT_FLOAT_EQ(r.camera->GetComponent<Camera>()->nearClipPlane, 0.01f);
    // The pivot's offset is removed so that the camera sits on the mount itself instead of 12
    // units behind it. The near plane is pulled in too, for parts of the aircraft close to the
    // lens.
    EXPECT_EQ(r.pivot->transform()->localPosition(), Vector3());
    Steps(1);
    EXPECT_EQ(r.cam->transform()->position(), mounts[1]->transform()->position());
    Vector3 held = r.cam->transform()->position();
    r.cam->FollowTarget(0.02f);
    EXPECT_EQ(r.cam->transform()->position(), held) << "the follow step is suspended";
    // Clearing the target undoes all of it: the script is disabled, the near plane goes back to 5
    // and the pivot returns to its recorded place.
    r.alternate->SetTarget(nullptr);
    EXPECT_FALSE(r.alternate->enabled());
    EXPECT_FLOAT_EQ(r.camera->GetComponent<Camera>()->nearClipPlane, 5);
    EXPECT_EQ(r.pivot->transform()->localPosition(), Vector3(0, 3, -12));
}

TEST_F(FollowCamera, AnAircraftWithoutExtraCamerasKeepsTheMainView)
{
    AeroplaneController* ac = MakeAircraft();
    CameraConfig* config = ac->gameObject()->AddComponent<CameraConfig>();
    // With no mounts the cycle holds only the main view. The second call shows that the index does
    // not run off the end of an empty list.
    EXPECT_EQ(config->ToggleCam(), nullptr);
    EXPECT_EQ(config->ToggleCam(), nullptr);
}

TEST_F(FollowCamera, TheFieldOfViewAnimatesInGameTime)
{
    GameObject* g = GameObject::Create("Camera");
    Camera* cam = g->AddComponent<Camera>();
    CameraFOVInterpolation* fov = g->AddComponent<CameraFOVInterpolation>();
    Steps(1);
    fov->InterpolateCameraFOV(60, 90, 1);
    Seconds(0.5f);
    // Half of the 1 s has passed, so the view is half way from 60 to 90. The tolerance of 1 degree
    // covers about 0.03 s.
    EXPECT_NEAR(cam->fieldOfView, 75, 1.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 90);
    EXPECT_FALSE(fov->isInterpolating);

    // Equal ends leave nothing to animate, yet the run still lasts its full 0.2 s: the flag is set
    // at 0.1 s and cleared by 0.22 s.
    fov->InterpolateCameraFOV(65, 65, 0.2f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 65);
    EXPECT_TRUE(fov->isInterpolating);
    Seconds(0.12f);
    EXPECT_FALSE(fov->isInterpolating);

    // Seconds counts real time, so at scale 3 an animation of 1.5 s needs only 0.5 s of it; in
    // real time it would still be running at the check.
    Time::SetTimeScale(3);
    fov->InterpolateCameraFOV(60, 90, 1.5f);
    Seconds(0.52f); // 1.56 s of game time
    EXPECT_FALSE(fov->isInterpolating) << "a faster game speed shortens it";
}
} // namespace sky::test
