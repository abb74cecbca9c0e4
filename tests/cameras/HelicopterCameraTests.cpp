// The helicopter's chase camera on the flying world's rig: it takes the rig from the aeroplanes'
// follow camera when a helicopter announces itself, sits level on the helicopter's anchor
// facing its heading however the body tilts, switches anchors, waits while a viewpoint of the
// camera button holds the rig, and hands the rig back to
// the next aeroplane.
#include "cameras/AlternateCam.h"
#include "cameras/AutoCam.h"
#include "cameras/FollowTargetCamera.h"
#include "flight/CameraConfig.h"
#include "flight/FlightTestSupport.h"
#include "flight/HelicopterController.h"

namespace sky::test
{
namespace
{
GameObject* Spawn(const std::string& path, const Vector3& at, float yaw)
{
    auto prefab = Prefab::Load(path);
    EXPECT_TRUE(prefab.IsOk()) << prefab.Error();
    return prefab ? Instantiate(**prefab, at, Quaternion::Euler(0, yaw, 0)) : nullptr;
}
} // namespace

TEST_F(FlightTest, TheHelicopterCameraTakesTheRigAndGivesItBack)
{
    UI::Init();
    GameObject* rig = Spawn("rigs/MainPlaneCam", Vector3(), 0);
    ASSERT_NE(rig, nullptr);
    AutoCam* planeCam = rig->GetComponent<AutoCam>();
    FollowTargetCamera* heliCam = rig->GetComponent<FollowTargetCamera>();
    ASSERT_TRUE(planeCam && heliCam);
    Transform* pivot = planeCam->m_Pivot.Get();
    ASSERT_NE(pivot, nullptr);
    Steps(1);
    Vector3 pivotAt = pivot->localPosition();
    ASSERT_GT(pivotAt.Magnitude(), 1) << "the aeroplanes' camera sits behind its pivot";

    GameObject* heli = Spawn("aircraft/S92 Helicopter Ambulance", Vector3(0, 300, 0), 90);
    ASSERT_NE(heli, nullptr);
    Steps(1);
    EXPECT_TRUE(heliCam->Following());
    EXPECT_FALSE(planeCam->enabled());
    ASSERT_EQ(heliCam->CamPositions.size(), 2u);
    Transform* anchor = heliCam->CamPositions[0].Get();
    EXPECT_EQ(heliCam->Target.Get(), anchor);
    EXPECT_LT((pivot->position() - anchor->position()).Magnitude(), 0.05f) << "the camera starts on its anchor";

    // Flying forward the body tilts nose down; the camera stays level and faces the heading.
    auto* h = heli->GetComponent<HelicopterController>();
    h->GetComponent<Rigidbody>()->SetUseGravity(false);
    h->SetEngineForce(0);
    CrossPlatformInputManager::SetAxis("Vertical", 1);
    Seconds(4);
    EXPECT_GT(h->hTilt.y, 8) << "nose down";
    Transform* cam = pivot;
    float speed = h->GetComponent<Rigidbody>()->velocity().Magnitude();
    EXPECT_LT((rig->transform()->position() - heli->transform()->position()).Magnitude(),
              speed * Time::kFixedDeltaTime + 0.05f)
        << "the rig (and its ground sensor) stays on the helicopter, a step behind at most";
    EXPECT_LT((cam->position() - anchor->position()).Magnitude(), speed / heliCam->PositionFolowForce + 1)
        << "gliding after its anchor";
    Vector3 fwd = cam->forward();
    EXPECT_NEAR(fwd.y, 0, 1e-3f) << "level";
    EXPECT_GT(Vector3::Dot(fwd, Vector3::Right()), 0.999f) << "along the heading (east)";
    Vector3 e = cam->eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), 0, 0.05f) << "no roll";

    // The camera button of the scene: the second anchor, then the first again.
    heliCam->ChangeCam();
    EXPECT_EQ(heliCam->Target.Get(), heliCam->CamPositions[1].Get());
    heliCam->ChangeCam();
    EXPECT_EQ(heliCam->Target.Get(), anchor);

    // The camera button's viewpoints: while one holds the rig the chase waits, so the view is
    // the mount's own; back in the main view the chase goes on.
    auto* views = heli->GetComponent<CameraConfig>();
    auto* viewpoint = rig->GetComponent<AlternateCam>();
    ASSERT_TRUE(views && viewpoint);
    Transform* mount = views->ToggleCam();
    ASSERT_NE(mount, nullptr);
    viewpoint->SetTarget(mount);
    Seconds(1);
    EXPECT_LT((pivot->position() - mount->position()).Magnitude(), speed * Time::kFixedDeltaTime + 0.05f);
    EXPECT_GT(Vector3::Dot(pivot->forward(), mount->forward()), 0.999f) << "looking where the mount looks";
    viewpoint->SetTarget(nullptr);
    Seconds(2);
    speed = h->GetComponent<Rigidbody>()->velocity().Magnitude();
    EXPECT_LT((cam->position() - anchor->position()).Magnitude(), speed / heliCam->PositionFolowForce + 1)
        << "chasing again";

    // An aeroplane next: the rig as it was.
    World::Destroy(heli);
    Steps(1);
    ASSERT_NE(Spawn("aircraft/ZI80", Vector3(0, 300, 500), 0), nullptr);
    Steps(1);
    EXPECT_FALSE(heliCam->Following());
    EXPECT_TRUE(planeCam->enabled());
    EXPECT_LT((pivot->localPosition() - pivotAt).Magnitude(), 1e-4f);
    UI::Shutdown();
}
} // namespace sky::test
