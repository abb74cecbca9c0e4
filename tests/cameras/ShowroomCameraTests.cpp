// The showroom's cameras: the garage camera circling at 10 degrees a second, dragged round
// with the interface faded out and the view narrowed, a flick that keeps turning and dies
// away, the close-up preset that stops the circling, the hangar distance of its camera; the
// object turner under the finger; the plain drag-to-orbit camera.
#include <cmath>

#include "cameras/CamRotate.h"
#include "cameras/CameraOrbit.h"
#include "cameras/HandHeldCam.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "flight/FlightTestSupport.h"

namespace sky::test
{
namespace
{
struct Garage
{
    HandHeldCam* cam = nullptr;
    CanvasGroup* screen = nullptr;
    CanvasGroup* bar = nullptr;
    Camera* view = nullptr;
};

// A garage camera circling an aircraft 20 m north of it, with the screen's two groups.
Garage MakeGarage()
{
    Garage g;
    GameObject* target = GameObject::Create("Aircraft");
    target->transform()->SetPosition({0, 1, 20});
    GameObject* rig = GameObject::Create("GarageCamera");
    g.cam = rig->AddComponent<HandHeldCam>();
    GameObject* child = GameObject::Create("Camera");
    child->transform()->SetParent(rig->transform(), false);
    g.view = child->AddComponent<Camera>();
    g.screen = GameObject::Create("Screen")->AddComponent<CanvasGroup>();
    g.bar = GameObject::Create("TopBar")->AddComponent<CanvasGroup>();
    g.cam->targetObject = target->transform();
    g.cam->m_SelectionScreeCanvasGroup = g.screen;
    g.cam->m_BarCanvasGroup = g.bar;
    g.cam->m_SelectionScreenCamera = g.view;
    return g;
}

float Yaw(const Transform* t) { return t->eulerAngles().y; }

// Frames of the mouse moving `dx` pixels right each (the "Mouse X" axis is a tenth of it).
void MouseFrames(int n, float dx)
{
    static float x = 400;
    for (int i = 0; i < n; ++i)
    {
        InputFeed::BeginFrame();
        x += dx;
        InputFeed::MouseMove(x, 300);
        World::Tick(Time::kFixedDeltaTime);
    }
}
} // namespace

TEST_F(FlightTest, TheGarageCameraCirclesTenDegreesASecondAndStopsOnTheCloseUp)
{
    Garage g = MakeGarage();
    Steps(25); // the glide to the main view (20 frames) and settling
    float before = g.cam->xDeg;
    Steps(50);
    float turned = g.cam->xDeg - before;
    EXPECT_NEAR(turned / (50 * Time::kFixedDeltaTime), 10.0f, 0.2f) << "xSpeed 200 x AutoSpeed 0.05";
    // It looks at the aircraft from the orbit's distance.
    Transform* t = g.cam->transform();
    Vector3 to = g.cam->targetObject->position() - t->position();
    EXPECT_NEAR(to.Magnitude(), g.cam->currentDistance, 0.05f);
    EXPECT_GT(Vector3::Dot(to.Normalized(), t->forward()), 0.99f);

    g.cam->SetRimPos();
    Steps(25);
    float held = g.cam->xDeg;
    Steps(25);
    EXPECT_FLOAT_EQ(g.cam->xDeg, held) << "the close-up stops the circling";
    EXPECT_FLOAT_EQ(g.cam->xDeg, 35);
    EXPECT_FLOAT_EQ(g.cam->desiredDistance, 3.4f);
    g.cam->SetMainPos();
    Steps(25);
    EXPECT_GT(g.cam->xDeg, -45.0f) << "the main view circles again";
}

TEST_F(FlightTest, DraggingTheGarageViewFadesTheInterfaceAndAFlickDiesAway)
{
    Garage g = MakeGarage();
    MouseFrames(25, 0); // the glide to the main view, and the pointer seen where it rests
    g.cam->OnBeginDrag();
    float before = g.cam->xDeg;
    // Ten frames of the pointer moving right: the view turns with it.
    MouseFrames(10, 10);
    EXPECT_NEAR(g.cam->xDeg - before, 40.0f, 0.5f) << "1 x 200 x 0.02 = 4 degrees a frame";
    MouseFrames(20, 10);
    EXPECT_FLOAT_EQ(g.screen->alpha(), 0);
    EXPECT_FLOAT_EQ(g.bar->alpha(), 0);
    EXPECT_FALSE(g.screen->interactable());
    EXPECT_NEAR(g.view->fieldOfView, 40, 8) << "narrowing towards 40";

    g.cam->OnEndDrag();
    float spin = g.cam->m_Spin;
    EXPECT_GT(spin, 100.0f) << "the flick's speed is kept";
    Steps(30);
    EXPECT_FLOAT_EQ(g.screen->alpha(), 1);
    EXPECT_TRUE(g.screen->interactable());
    EXPECT_TRUE(g.bar->interactable());
    EXPECT_FLOAT_EQ(g.view->fieldOfView, 60);
    EXPECT_LT(g.cam->m_Spin, spin * 0.5f);
    Steps(150);
    EXPECT_EQ(g.cam->m_Spin, 0) << "it dies away to the slow circling";
}

TEST_F(FlightTest, TheGarageCamerasChildStandsOutByTheHangarDistance)
{
    Garage g = MakeGarage();
    g.cam->UpdateCameraForPlane(-26);
    EXPECT_FLOAT_EQ(g.cam->transform()->GetChild(0)->localPosition().z, -26);
    // Leaving the screen mid-drag leaves nothing faded.
    Steps(5);
    g.cam->OnBeginDrag();
    Steps(10);
    g.cam->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(g.screen->alpha(), 1);
    EXPECT_FLOAT_EQ(g.view->fieldOfView, 60);
    EXPECT_FALSE(g.cam->isDragging);
}

TEST_F(FlightTest, TheObjectTurnerFollowsTheFingerAndPutsTheObjectBack)
{
    GameObject* model = GameObject::Create("Model");
    GameObject* host = GameObject::Create("Turner");
    auto* turn = host->AddComponent<CamRotate>();
    turn->target = model->transform();
    Steps(1);
    turn->Step(0.02f, true, {100, 50});
    turn->Step(0.02f, true, {150, 50});
    EXPECT_NEAR(Yaw(model->transform()), 10, 0.01f) << "50 pixels / 5";
    turn->AutoRotate = true;
    turn->Step(0.5f, false, {});
    EXPECT_NEAR(Yaw(model->transform()), 15, 0.01f) << "10 degrees a second, half a second";
    turn->DoNotRotate = true;
    turn->Step(0.5f, false, {});
    EXPECT_NEAR(Yaw(model->transform()), 15, 0.01f);
    host->SetActive(false);
    EXPECT_NEAR(Yaw(model->transform()), 0, 0.01f) << "back as it was on start";
}

TEST_F(FlightTest, ThePlainOrbitCameraMovesOnlyWhileDragged)
{
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({10, 0, 0});
    GameObject* host = GameObject::Create("Orbit");
    auto* orbit = host->AddComponent<CameraOrbit>();
    orbit->target = target->transform();
    Steps(1);
    Vector3 still = host->transform()->position();
    Steps(5);
    EXPECT_EQ(host->transform()->position(), still) << "no drag, no move";
    orbit->OnDrag({600, -200}); // 90 degrees round, 20 up
    Steps(1);
    EXPECT_NEAR((host->transform()->position() - target->transform()->position()).Magnitude(), 5, 1e-3f);
    EXPECT_NEAR(Yaw(host->transform()), 90, 0.01f);
    orbit->OnDrag({0, -2000}); // far past the top
    Steps(1);
    EXPECT_NEAR(orbit->orbitY, 80, 1e-3f) << "held to yMaxLimit";
    orbit->OnEndDrag();
    Vector3 left = host->transform()->position();
    orbit->orbitX += 45;
    Steps(3);
    EXPECT_EQ(host->transform()->position(), left);
}
} // namespace sky::test
