// Camera projection helpers: screen points (bottom-left origin, y up) and rays. No GL needed.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace sky;
using namespace sky::test;

namespace
{
// Fixes the screen at 800 by 600, which the pixel numbers in the tests below are worked out from.
class CameraTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Screen::SetSize(800, 600);
    }
    // Each call adds another camera to the world, which matters to tests that ask for the main
    // camera.
    Camera* Make(const Vector3& pos, const Vector3& euler)
    {
        GameObject* go = GameObject::Create("Cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// Removes the part of d that runs along the ray and measures what is left. The direction must have
// length 1, and points behind the origin are measured against the extended line.
float DistanceToRay(const Ray& r, const Vector3& p)
{
    Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).Magnitude();
}

TEST_F(CameraTest, ScreenPointsGrowRightAndUpWithDepthInZ)
{
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 400);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 300);
    // Half the vertical field of view up is the top edge.
    float up = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    // up is about 5.77 at depth 10, which meets the top edge only if the default field of view is
    // 60 degrees.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, up, 10}).y, 600, 0.01f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
}

// Sends points to the screen and back for plain, turned, part-screen and orthographic cameras. The
// points are given in the camera's own space, so their z is the depth the screen point must
// report.
TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip)
{
    struct Case
    {
        Vector3 pos, euler;
        bool ortho;
        Vector4 rect;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {{10, 50, -30}, {20, 135, 10}, false, {0, 0, 1, 1}},
        {{-5, 2, 7}, {-40, -60, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
        {{3, 100, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
    };
    const Vector3 points[] = {{1, 2, 40}, {-20, 5, 60}, {0, -3, 15}};
    for (const Case& c : cases)
    {
        Camera* cam = Make(c.pos, c.euler);
        cam->orthographic = c.ortho;
        cam->orthographicSize = 80;
        cam->rect = c.rect;
        for (Vector3 local : points)
        {
            Vector3 p = cam->transform()->TransformPoint(local);
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(s.z, local.z, 1e-3f);
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_LT(Vector3::Distance(back, p), 1e-2f) << "camera at " << c.pos.x << "," << c.pos.y;
            EXPECT_LT(DistanceToRay(cam->ScreenPointToRay(Vector2(s.x, s.y)), p), 1e-2f);
            Vector3 vp = cam->WorldToViewportPoint(p);
            Rect r = cam->pixelRect();
            // Viewport coordinates run from 0 to 1 within the camera's own rectangle. With the
            // third case's rect the pixels start at x 400 and are 400 wide, so a viewport x of 0.5
            // is pixel 600.
            EXPECT_NEAR(r.x + vp.x * r.width, s.x, 1e-2f);
        }
        // Removes this case's camera before the next one is made.
        World::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPointIntoTheView)
{
    Camera* cam = Make({0, 10, 0}, {0, 90, 0}); // looking along +x
    cam->nearClipPlane = 2;
    Ray r = cam->ScreenPointToRay(Vector2(400, 300));
    EXPECT_NEAR(r.direction.x, 1, 1e-4f);
    // The camera stands at x 0 and the near plane is 2 ahead, so the ray starts at x 2.
    EXPECT_NEAR(r.origin.x, 2, 1e-3f);
    EXPECT_NEAR(r.origin.y, 10, 1e-3f);
    Ray corner = cam->ScreenPointToRay(Vector2(0, 600)); // top-left
    EXPECT_GT(corner.direction.y, 0);
    EXPECT_GT(corner.direction.z, 0); // left of +x is +z in a left-handed frame
}

TEST_F(CameraTest, ViewportRectPlacesTheCentre)
{
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    cam->rect = {0.75f, 0.0f, 0.25f, 0.25f}; // bottom-right corner
    Rect r = cam->pixelRect();
    // The rect is in fractions of the screen: 0.75 and 0.25 of 800 give 600 and 200, and 0.25 of
    // 600 gives 150. The centre is then at 600 + 100 and 0 + 75.
    EXPECT_FLOAT_EQ(r.x, 600);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 150);
    Vector3 s = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 700, 1e-3f);
    EXPECT_NEAR(s.y, 75, 1e-3f);
    EXPECT_NEAR(cam->aspect(), 200.0f / 150.0f, 1e-5f);
}

// Walks the order of choice one change at a time, each step relying on the state left by the one
// before: greater depth first, then the tag over depth, then the fallback when the tagged camera
// is disabled. A camera on an inactive object doesn't count either, so at the end only a is
// listed.
TEST_F(CameraTest, MainCameraPrefersTheTagThenTheDepth)
{
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make({}, {});
    Camera* b = Make({}, {});
    b->depth = 3;
    EXPECT_EQ(Camera::main(), b);
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    std::vector<Camera*> order = Camera::allCameras();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], a);
}

// With no layer names the mask covers everything, while a list of names narrows it to those
// layers. A mask set from code wins over names given earlier.
TEST_F(CameraTest, CullingLayersByName)
{
    Camera* cam = Make({}, {});
    EXPECT_EQ(cam->cullingMask(), LayerMask::All());
    cam->cullingLayers = {"Water", "UI"};
    EXPECT_TRUE(cam->cullingMask().Contains(Layers::kWater));
    EXPECT_TRUE(cam->cullingMask().Contains(Layers::kUI));
    EXPECT_FALSE(cam->cullingMask().Contains(Layers::kDefault));
    cam->SetCullingMask(LayerMask(1u));
    EXPECT_EQ(cam->cullingMask(), LayerMask(1u));
}
} // namespace
