// Frames drawn headless and read back: what the player would see.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "RenderTestSupport.h"
#include "engine/core/Terrain.h"

using namespace sky;
using namespace sky::test;
namespace fs = std::filesystem;

namespace
{
// The sun's size is set here whatever Material::Sky chose, so the skies of a test differ in their
// three colours only.
Material SkyOf(Color top, Color horizon, Color bottom)
{
    Material m = Material::Sky(top, horizon, bottom);
    m.sunSize = 0.5f;
    return m;
}

// Fog would mix its own colour into surfaces and spoil the exact colour checks. SetUp resets the
// render settings, so a test that needs this calls it again.
void NoFog() { RenderSettings::SetFog(false); }

// Adds up the channels, so faint rounding noise such as 0.01 in each (0.03 together) still counts
// as black.
bool NotBlack(Color c) { return c.r + c.g + c.b > 0.06f; }
} // namespace

TEST_F(RenderTest, SkyGradientComesFromTheSkyboxMaterial)
{
    NoFog();
    const Color top(0.05f, 0.15f, 0.85f), horizon(0.85f, 0.8f, 0.7f), bottom(0.2f, 0.25f, 0.1f);
    RenderSettings::SetSkybox(SkyOf(top, horizon, bottom));
    Camera* cam = MakeCamera({0, 10, 0}, {0, 0, 0}, CameraClearFlags::sky);

    auto level = Frame();
    EXPECT_COLOR_NEAR(AtScreen(*level, kWidth / 2.0f, kHeight / 2.0f), horizon, 0.03f);
    // Going up the screen the sky moves steadily from the horizon colour towards the top one.
    float previous = -1;
    // Blue minus red is -0.15 in the horizon colour and 0.80 in the top one, so it has to grow at
    // each of the six rows from 124 to 224. The start value of -1 lies below both.
    for (int y = kHeight / 2 + 4; y < kHeight; y += 20)
    {
        float blue = AtScreen(*level, kWidth / 2.0f, static_cast<float>(y)).b -
                     AtScreen(*level, kWidth / 2.0f, static_cast<float>(y)).r;
        EXPECT_GT(blue, previous) << "row " << y;
        previous = blue;
    }
    Color below = AtScreen(*level, kWidth / 2.0f, 2);
    // A level camera doesn't see straight down, so the lowest rows needn't have the full bottom
    // colour. It is enough that the pixel lies nearer to bottom than to top, measured as a
    // distance between colours.
    EXPECT_LT(Vector3(below.r - bottom.r, below.g - bottom.g, below.b - bottom.b).Magnitude(),
              Vector3(below.r - top.r, below.g - top.g, below.b - top.b).Magnitude());

    cam->transform()->SetEulerAngles({-90, 0, 0}); // straight up
    auto zenith = Frame();
    EXPECT_COLOR_NEAR(AtScreen(*zenith, kWidth / 2.0f, kHeight / 2.0f), top, 0.03f);

    // Night is another material: switching it changes the whole sky at the next frame.
    RenderSettings::SetSkybox(SkyOf(Color(0.01f, 0.01f, 0.05f), Color(0.05f, 0.05f, 0.1f), Color::Black()));
    auto night = Frame();
    EXPECT_COLOR_NEAR(AtScreen(*night, kWidth / 2.0f, kHeight / 2.0f), Color(0.01f, 0.01f, 0.05f), 0.03f);
}

TEST_F(RenderTest, SkyAtTheTopAndTerrainAtTheBottom)
{
    NoFog();
    GameObject* land = GameObject::Create("Land");
    auto* terrain = land->AddComponent<Terrain>();
    terrain->desc.sizeX = terrain->desc.sizeZ = 2000;
    terrain->desc.resolution = 33;
    terrain->desc.baseHeight = 20;
    terrain->desc.hillHeight = 0;
    // The ground is built before the MeshFilter on the same object is rebuilt with the terrain
    // shape. With no hills it is flat at height 20, which is 20 below the camera.
    terrain->Rebuild();
    auto* f = land->AddComponent<MeshFilter>();
    f->shape = MeshShape::terrain;
    // With dry and normal grass the same colour, only the brightness variation can move the ground
    // away from the expected value.
    f->terrainColors.grassDry = f->terrainColors.grass;
    f->Rebuild();
    land->AddComponent<MeshRenderer>(Material::Unlit(Color::White()));
    MakeCamera({0, 40, 0}, {0, 0, 0}, CameraClearFlags::sky);

    auto frame = Frame();
    // No skybox is set in this test, so this is the sky that RenderSettings::Reset leaves, and the
    // checks below need it to be clearly blue.
    Color sky = AtScreen(*frame, kWidth / 2.0f, kHeight - 2.0f);
    Color ground = AtScreen(*frame, kWidth / 2.0f, 2.0f);
    EXPECT_GT(sky.b, sky.r) << sky.ToHtml();
    EXPECT_GT(sky.b, 0.6f) << sky.ToHtml();
    Color grass = f->terrainColors.grass;
    // Grass, give or take the terrain's small brightness variation.
    EXPECT_NEAR(ground.g / grass.g, 1.0f, 0.15f) << ground.ToHtml();
    // Ratios make the allowance relative: a channel of 0.4 may come out between 0.34 and 0.46.
    EXPECT_NEAR(ground.r / grass.r, 1.0f, 0.15f) << ground.ToHtml();
    EXPECT_GT(ground.g, ground.b);
}

TEST_F(RenderTest, SunlightShadesTheFacesOfABoxDifferently)
{
    NoFog();
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({0, -90, 0}); // shining towards -x: the sun stands at +x
    sun->AddComponent<Light>();
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    GameObject* box = MakeShape(MeshShape::box, {0, 0, 6}, Material::Lit(Color::White()), {2, 2, 2});
    // Turned by 45 degrees, the box shows the camera two faces: +x now points to about (0.7, 0,
    // -0.7), towards the sun, and -z to about (-0.7, 0, -0.7), away from it.
    box->transform()->SetEulerAngles({0, 45, 0});

    auto frame = Frame();
    // Seen from the camera: the box's +x face turns towards the sun, its -z face away.
    Vector3 c = box->transform()->position();
    // The box reaches 1 unit from its centre, so 0.99 along a face's direction projects onto the
    // middle of that face.
    Color lit = AtWorld(*frame, *cam, c + box->transform()->TransformDirection({1, 0, 0}) * 0.99f);
    Color dark = AtWorld(*frame, *cam, c + box->transform()->TransformDirection({0, 0, -1}) * 0.99f);
    EXPECT_GT(lit.r, dark.r + 0.4f) << lit.ToHtml() << " " << dark.ToHtml();
    EXPECT_GT(dark.r, 0.1f) << "ambient light reaches the face turned away";
    // White under an ambient light of 0.2 should come out near 0.2. The two bounds catch both a
    // black face and one that the sun reaches.
    EXPECT_LT(dark.r, 0.4f);
}

TEST_F(RenderTest, FogFadesDistantSurfacesIntoTheFogColour)
{
    // Current() gives a reference, so these assignments change the settings the next frame is
    // drawn with.
    RenderSettingsValues& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = FogMode::linear;
    rs.fogFromSky = false;
    rs.fogColor = Color(0.9f, 0.9f, 0.9f);
    rs.fogStartDistance = 100;
    rs.fogEndDistance = 1000;
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The walls don't hide each other: seen from the origin, x / z runs from -0.22 to -0.02 across
    // the near one and from 0 to 0.22 across the far one.
    cam->fieldOfView = 20;
    // Two black walls facing the camera, one near, one far, side by side on screen.
    GameObject* nearWall = MakeShape(MeshShape::quad, {-6, 0, 50}, Material::Unlit(Color::Black()), {10, 10, 1});
    GameObject* farWall = MakeShape(MeshShape::quad, {100, 0, 900}, Material::Unlit(Color::Black()), {200, 200, 1});

    auto frame = Frame();
    Color n = AtWorld(*frame, *cam, nearWall->transform()->position());
    Color f = AtWorld(*frame, *cam, farWall->transform()->position());
    EXPECT_COLOR_NEAR(n, Color::Black(), 0.03f); // nearer than the fog's start
    // Far wall: 900 m lies 8/9 of the way from start to end.
    float dist = farWall->transform()->position().Magnitude();
    // The wall's centre is about 905.5 away, so keep is 94.5 / 900 = 0.105 and the expected grey
    // 0.9 * 0.895 = 0.806. Fog measured by depth alone, 900, would give 0.8, which the tolerance
    // also accepts.
    float keep = (1000.0f - dist) / 900.0f;
    EXPECT_NEAR(f.r, 0.9f * (1.0f - keep), 0.03f) << f.ToHtml();

    // The same wall without fog has to be black again, which shows that the grey came from the
    // fog.
    RenderSettings::SetFog(false);
    auto clear = Frame();
    EXPECT_COLOR_NEAR(AtWorld(*clear, *cam, farWall->transform()->position()), Color::Black(), 0.03f);
}

TEST_F(RenderTest, TransparentMaterialBlendsOverWhatIsBehind)
{
    NoFog();
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    MakeShape(MeshShape::quad, {0, 0, 10}, Material::Unlit(Color::Red()), {20, 20, 1});
    GameObject* glass = MakeShape(MeshShape::quad, {1, 0, 5}, Material::Transparent(Color(0, 0, 1, 0.5f)), {2, 2, 1});
    GameObject* glow =
        MakeShape(MeshShape::quad, {-1.5f, 0, 5}, Material::Transparent(Color(0, 1, 0, 0.5f), true), {1, 1, 1});

    auto frame = Frame();
    // Half blue over red keeps half of the red: (0.5, 0, 0.5). The glow is additive, so the red
    // behind it stays whole and half of the green is added: (1, 0.5, 0).
    EXPECT_COLOR_NEAR(AtWorld(*frame, *cam, glass->transform()->position()), Color(0.5f, 0, 0.5f), 0.03f);
    EXPECT_COLOR_NEAR(AtWorld(*frame, *cam, glow->transform()->position()), Color(1, 0.5f, 0), 0.03f);
    // This point of the red quad is seen above the glass and clear of the glow, so nothing is
    // blended over it.
    EXPECT_COLOR_NEAR(AtWorld(*frame, *cam, {4, 3, 10}), Color::Red(), 0.03f);
}

TEST_F(RenderTest, ParticlesShowWhilePlayingAndNoneAfterStopAndClear)
{
    NoFog();
    MakeCamera({0, 0, -12}, {0, 0, 0});
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Nothing may be emitted before Play(), or the first frame wouldn't be black.
    ps->playOnAwake = false;
    // Far longer than the test's simulated time, which stays under half a second, so no particle
    // dies of age and the counts change only through emission and Clear().
    ps->startLifetime = 10;
    ps->startSpeed = 1;
    ps->startSize = 0.6f;
    ps->emissionRate = 100;
    ps->shape = ParticleShape::sphere;
    ps->radius = 2;
    ps->blend = ParticleBlend::additive;

    auto before = Frame();
    EXPECT_EQ(CountPixels(*before, NotBlack), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    for (int i = 0; i < 20; ++i)
        World::Tick(1.0f / 60.0f);
    auto playing = Frame();
    // 21 frames of 1/60 s at 100 particles a second make about 35, well over the 20 asked for.
    EXPECT_GT(ps->particleCount(), 20);
    EXPECT_GT(CountPixels(*playing, NotBlack), 200);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    int live = ps->particleCount();
    auto stopped = Frame();
    EXPECT_EQ(ps->particleCount(), live) << "stopping ends emission, the particles live on";
    EXPECT_GT(CountPixels(*stopped, NotBlack), 200);

    // Emission has already stopped here; otherwise the next frame could add new particles and the
    // count wouldn't be 0.
    ps->Clear();
    auto cleared = Frame();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(CountPixels(*cleared, NotBlack), 0);
}

TEST_F(RenderTest, TrailFollowsItsObjectAndClears)
{
    NoFog();
    MakeCamera({0, 0, -20}, {0, 0, 0});
    GameObject* go = GameObject::Create("Tip");
    go->transform()->SetPosition({-6, 0, 0});
    auto* trail = go->AddComponent<TrailRenderer>();
    // The 30 steps take half a second, so the first points are still there at the end and the
    // trail spans all 12 units from x = -6 to 6.
    trail->time = 5;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->endColor = Color::White();
    for (int i = 0; i < 30; ++i)
    {
        // Moved before the tick, so that each frame finds the object in a new place.
        go->transform()->Translate({0.4f, 0, 0});
        World::Tick(1.0f / 60.0f);
    }
    auto drawn = Frame();
    EXPECT_GT(trail->positionCount(), 10);
    EXPECT_GT(CountPixels(*drawn, NotBlack), 300);
    // Switched off before clearing, so that the next frame doesn't begin a new trail.
    trail->emitting = false;
    trail->Clear();
    auto cleared = Frame();
    EXPECT_EQ(CountPixels(*cleared, NotBlack), 0);
}

TEST_F(RenderTest, OverlayQuadsLandWhereTheyAreSentClippedAndBlended)
{
    NoFog();
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::color, Color(0, 0, 0.2f));
    DrawList2D list;
    // Rectangles are x, y, width, height: this one covers x from 10 to 40 and y from 20 to 60.
    list.AddQuad({10, 20, 30, 40}, Color::Red());
    // A green quad clipped to its left half.
    list.AddQuad({100, 20, 40, 40}, Color::Green(), nullptr, {0, 0}, {1, 1}, Rect{100, 0, 20, 240});
    // Half-transparent white over the red one's right part.
    list.AddQuad({30, 20, 20, 40}, Color(1, 1, 1, 0.5f));
    Graphics::SubmitOverlay(list);
    // A glyph atlas: a one-byte mask; the colour comes from the vertices.
    auto atlas = Texture::CreateMask(4, 4);
    // A mask of 255 covers fully, so the quad should show its vertex colour unchanged.
    std::fill(atlas->EditPixels().begin(), atlas->EditPixels().end(), uint8_t{255});
    DrawList2D text;
    text.AddQuad({200, 100, 40, 40}, Color(0, 1, 1, 1), atlas, {0, 0}, {1, 1}, {}, true);
    // A second list for the same frame: it is drawn together with the first and doesn't replace
    // it.
    Graphics::SubmitOverlay(text);

    auto frame = Frame();
    // Draw lists count from the top-left; the frame's rows come from the top too.
    EXPECT_COLOR_NEAR(frame->GetPixel(15, 30), Color::Red(), 0.02f);
    // The white quad begins at x = 30 and the red one ends at 40, so x = 35 lies in both: half
    // white over red gives (1, 0.5, 0.5).
    EXPECT_COLOR_NEAR(frame->GetPixel(35, 30), Color(1, 0.5f, 0.5f), 0.03f);
    EXPECT_COLOR_NEAR(frame->GetPixel(5, 30), Color(0, 0, 0.2f), 0.02f);
    EXPECT_COLOR_NEAR(frame->GetPixel(110, 40), Color::Green(), 0.02f);
    EXPECT_COLOR_NEAR(frame->GetPixel(130, 40), Color(0, 0, 0.2f), 0.02f); // clipped away
    EXPECT_COLOR_NEAR(frame->GetPixel(220, 120), Color(0, 1, 1), 0.02f);

    // A frame drawn again after the loop (a screenshot) still shows that frame's interface.
    Platform::Renderer()->RenderFrame();
    EXPECT_COLOR_NEAR(Graphics::ReadFrame()->GetPixel(15, 30), Color::Red(), 0.02f);

    // The lists were for one frame only.
    EXPECT_TRUE(Graphics::PendingOverlays().empty());
    // Nothing was submitted for this frame, so the background shows where the red quad was, and
    // drawing it once more mustn't bring the quad back.
    auto next = Frame();
    EXPECT_COLOR_NEAR(next->GetPixel(15, 30), Color(0, 0, 0.2f), 0.02f);
    Platform::Renderer()->RenderFrame();
    EXPECT_COLOR_NEAR(Graphics::ReadFrame()->GetPixel(15, 30), Color(0, 0, 0.2f), 0.02f);

    // A changed texture is uploaded again before it is drawn.
    auto tex = Texture::Create(2, 2, Color::Blue());
    DrawList2D a;
    a.AddQuad({0, 0, 50, 50}, Color::White(), tex);
    Graphics::SubmitOverlay(a);
    EXPECT_COLOR_NEAR(Frame()->GetPixel(25, 25), Color::Blue(), 0.02f);
    // All four texels change, so the sample is yellow however the texture is filtered.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            tex->SetPixel(x, y, Color::Yellow());
    // Submitting leaves the list filled, so the same one can be sent again for another frame.
    Graphics::SubmitOverlay(a);
    EXPECT_COLOR_NEAR(Frame()->GetPixel(25, 25), Color::Yellow(), 0.02f);
}

TEST_F(RenderTest, CamerasDrawByDepthIntoTheirRectsAndOnlyWhenEnabled)
{
    NoFog();
    Camera* back = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::color, Color::Red());
    Camera* front = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::color, Color::Green());
    // The camera with the higher depth draws later, over the other one.
    front->depth = 1;
    front->rect = {0, 0, 0.5f, 1}; // the left half
    back->depth = 0;

    auto both = Frame();
    // The front camera's half ends at x = 160 of 320, so x = 10 lies inside it and x = 300
    // outside.
    EXPECT_COLOR_NEAR(both->GetPixel(10, 100), Color::Green(), 0.02f);
    EXPECT_COLOR_NEAR(both->GetPixel(300, 100), Color::Red(), 0.02f);
    EXPECT_EQ(Camera::main(), front); // no tag: the deepest

    // The tag counts for more than depth: back becomes the main camera although front is deeper.
    back->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), back);
    front->depth = -1; // now drawn first, under the full-screen one
    EXPECT_COLOR_NEAR(Frame()->GetPixel(10, 100), Color::Red(), 0.02f);

    back->SetEnabled(false);
    auto one = Frame();
    EXPECT_COLOR_NEAR(one->GetPixel(10, 100), Color::Green(), 0.02f);
    // The remaining camera clears only its own half. The other half has to be black, without the
    // red of the frame before.
    EXPECT_COLOR_NEAR(one->GetPixel(300, 100), Color::Black(), 0.02f);
    EXPECT_EQ(Camera::main(), front);
}

TEST_F(RenderTest, RendererEnabledFlagAndMaterialSwap)
{
    NoFog();
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    GameObject* ball = MakeShape(MeshShape::sphere, {0, 0, 5}, Material::Unlit(Color::Red()));
    auto* r = ball->GetComponent<MeshRenderer>();
    EXPECT_COLOR_NEAR(AtWorld(*Frame(), *cam, {0, 0, 5}), Color::Red(), 0.02f);
    EXPECT_TRUE(r->isVisible());

    r->SetMaterial(Material::Unlit(Color::Blue()));
    EXPECT_COLOR_NEAR(AtWorld(*Frame(), *cam, {0, 0, 5}), Color::Blue(), 0.02f);
    // material() gives access to the renderer's own material, so an edit shows in the next frame
    // without another SetMaterial.
    r->material().color = Color::Yellow();
    EXPECT_COLOR_NEAR(AtWorld(*Frame(), *cam, {0, 0, 5}), Color(1, 0.92f, 0.016f), 0.02f);

    r->SetEnabled(false);
    EXPECT_COLOR_NEAR(AtWorld(*Frame(), *cam, {0, 0, 5}), Color::Black(), 0.02f);
    EXPECT_FALSE(r->isVisible());
    // Switched on again, so that the black in the next check can come only from the inactive
    // object.
    r->SetEnabled(true);
    ball->SetActive(false);
    EXPECT_COLOR_NEAR(AtWorld(*Frame(), *cam, {0, 0, 5}), Color::Black(), 0.02f);
}

TEST_F(RenderTest, StaticRenderersAreMergedAndStillFollowChanges)
{
    NoFog();
    Camera* cam = MakeCamera({0, 20, -40}, {25, 0, 0});
    std::vector<GameObject*> boxes;
    // Eight columns and five rows, 3 units apart: i = 11 is column 3 of row 1, at x = -1.5 and z =
    // 3. Boxes of size 1 leave gaps between them.
    for (int i = 0; i < 40; ++i)
    {
        GameObject* b =
            MakeShape(MeshShape::box, {(i % 8) * 3.0f - 10.5f, 0, (i / 8) * 3.0f}, Material::Unlit(Color::White()));
        b->GetComponent<MeshRenderer>()->SetStatic(true);
        boxes.push_back(b);
    }
    auto merged = Frame();
    // Drawn one by one, the boxes would take forty calls.
    EXPECT_LE(Graphics::LastFrameStats().drawCalls, 2) << "forty static boxes of one material";
    EXPECT_COLOR_NEAR(AtWorld(*merged, *cam, boxes[0]->transform()->position()), Color::White(), 0.02f);

    // A static box moved by game code is drawn where it went, not where it was merged.
    Vector3 was = boxes[0]->transform()->position();
    boxes[0]->transform()->SetPosition({-30, 0, 0});
    auto moved = Frame();
    // The hole shows the background: the line of sight through a front-row centre falls 0.5 per
    // unit of z, so it passes beneath the next row, 3 units behind. The same holds for box 2
    // below.
    EXPECT_COLOR_NEAR(AtWorld(*moved, *cam, was), Color::Black(), 0.02f);
    EXPECT_COLOR_NEAR(AtWorld(*moved, *cam, {-30, 0, 0}), Color::White(), 0.02f);

    boxes[1]->GetComponent<MeshRenderer>()->material().color = Color::Red();
    boxes[2]->SetActive(false);
    auto changed = Frame();
    EXPECT_COLOR_NEAR(AtWorld(*changed, *cam, boxes[1]->transform()->position()), Color::Red(), 0.02f);
    EXPECT_COLOR_NEAR(AtWorld(*changed, *cam, boxes[2]->transform()->position()), Color::Black(), 0.02f);
    EXPECT_COLOR_NEAR(AtWorld(*changed, *cam, boxes[3]->transform()->position()), Color::White(), 0.02f);
}

TEST_F(RenderTest, SameMeshAndMaterialDrawTogether)
{
    NoFog();
    MakeCamera({0, 20, -40}, {25, 0, 0});
    for (int i = 0; i < 50; ++i)
        MakeShape(MeshShape::sphere, {(i % 10) * 2.5f - 11, 0, (i / 10) * 2.5f}, Material::Lit(Color::White()));
    Frame();
    // These spheres aren't static, so this covers objects that share a mesh and a material without
    // being merged beforehand.
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 1);
    // The count takes in all fifty spheres although there is one call; each has to add more than
    // 100 triangles on average.
    EXPECT_GT(Graphics::LastFrameStats().triangles, 50 * 100);
}

TEST_F(RenderTest, WaterSurfaceMoves)
{
    RenderSettings::SetFog(false);
    Camera* cam = MakeCamera({0, 6, 0}, {25, 0, 0});
    GameObject* sea = GameObject::Create("Sea");
    auto* f = sea->AddComponent<MeshFilter>();
    f->shape = MeshShape::water;
    f->size = {400, 0, 400};
    f->segments = 64;
    f->Rebuild();
    Material water;
    water.shader = ShaderKind::water;
    water.waveHeight = 0.6f;
    sea->AddComponent<MeshRenderer>(water);
    auto a = Frame(0.1f);
    // The second frame runs 0.4 s further on. With the camera and the sea left alone, only the
    // passing time can change the picture.
    auto b = Frame(0.4f);
    int differing = 0;
    // GetPixel counts rows from the top, so this is the lower half, where the camera tilted down
    // sees the water.
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            Color p = a->GetPixel(x, y), q = b->GetPixel(x, y);
            // The comparison applies to the sum of the three differences, so a pixel counts once,
            // when the channels together change by more than 0.02.
            differing += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.02f ? 1 : 0;
        }
    // 76800 / 20 = 3840 pixels, a tenth of the half that was compared.
    EXPECT_GT(differing, kWidth * kHeight / 20);
    // Looking down at it, the water has the water's colour rather than the sky's.
    cam->transform()->SetEulerAngles({90, 0, 0});
    Color below = Frame()->GetPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(below.b, below.r);
    EXPECT_LT(below.r + below.g + below.b, 1.5f);
}

TEST_F(RenderTest, AntiAliasingFollowsTheQualityLevel)
{
    NoFog();
    MakeCamera({0, 0, -5}, {0, 0, 0});
    GameObject* box = MakeShape(MeshShape::box, {0, 0, 0}, Material::Unlit(Color::White()));
    box->transform()->SetEulerAngles({0, 0, 20}); // slanted edges
    // The scene holds only pure white on pure black, so a grey pixel can come only from smoothing
    // along an edge.
    auto soft = [](Color c) { return c.r > 0.1f && c.r < 0.9f; };
    QualitySettings::SetQualityLevel(0);
    ASSERT_EQ(QualitySettings::Current().antiAliasing, 0);
    // The plus sign turns the lambda into the function pointer CountPixels takes. Without
    // smoothing not one grey pixel is allowed.
    EXPECT_EQ(CountPixels(*Frame(), +soft), 0);
    QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
    ASSERT_GT(QualitySettings::Current().antiAliasing, 0);
    EXPECT_GT(CountPixels(*Frame(), +soft), 50);
}

TEST_F(RenderTest, PointLightsLightNearbySurfacesAndShowHalos)
{
    NoFog();
    // With no ambient light and no sun in the scene, the bulb is the only thing that can light the
    // ground.
    RenderSettings::SetAmbientLight(Color::Black());
    Camera* cam = MakeCamera({0, 10, -10}, {45, 0, 0});
    GameObject* ground = MakeShape(MeshShape::plane, {0, 0, 0}, Material::Lit(Color::White()), {40, 1, 40});
    ground->GetComponent<MeshFilter>()->segments = 8;
    GameObject* bulb = GameObject::Create("Bulb");
    bulb->transform()->SetPosition({0, 1, 0});
    auto* light = bulb->AddComponent<Light>();
    light->type = LightType::point;
    light->color = Color(1, 0.5f, 0.2f);
    light->range = 6;
    auto frame = Frame();
    Color under = AtWorld(*frame, *cam, {0, 0, 0});
    // About 14.5 units from the bulb, far beyond its range of 6, so this spot has to stay dark.
    // The point right below the bulb is 1 unit away.
    Color far = AtWorld(*frame, *cam, {12, 0, 8});
    EXPECT_GT(under.r, 0.3f);
    EXPECT_GT(under.r, under.b);
    EXPECT_LT(far.r, 0.02f);

    light->halo = true;
    light->haloSize = 3;
    // The range no longer reaches the ground 1 unit below, so the brightness at the bulb has to
    // come from the halo.
    light->range = 0.01f;
    Color halo = AtWorld(*Frame(), *cam, {0, 1, 0});
    EXPECT_GT(halo.r, 0.5f) << "the glow sprite";
}

// A scripted run keeps the renderer out of the frame loop and draws only the frames it takes
// screenshots of, each after its frame has run: the picture has that frame's interface, also
// when that interface drew nothing, never an older frame's.
TEST_F(RenderTest, AFrameDrawnAfterTheLoopHasThatFramesInterfaceEvenWhenItIsEmpty)
{
    MakeCamera({0, 0, 0}, {0, 0, 0});
    World::RemoveSystem(Platform::Renderer());
    struct PutBack
    {
        // Runs however the test is left. The suite shares one world setup, and Frame() in the
        // tests that follow needs the renderer back among the systems.
        ~PutBack() { World::AddSystem(Platform::Renderer()); }
    } putBack;
    DrawList2D panel;
    panel.AddQuad({10, 10, 40, 40}, Color::Red());

    World::Tick(1.0f / 60.0f);
    // The order matters: first the tick, then the frame's interface, then the drawing. With the
    // renderer out of the loop, the tick itself draws nothing.
    Graphics::SubmitOverlay(panel);
    Platform::Renderer()->RenderFrame();
    EXPECT_COLOR_NEAR(Graphics::ReadFrame()->GetPixel(20, 20), Color::Red(), 0.02f);

    World::Tick(1.0f / 60.0f);
    // An empty list is still a submission: it says that this frame has an interface with nothing
    // in it, which takes the place of the panel.
    Graphics::SubmitOverlay(DrawList2D{}); // this frame's interface: nothing
    Platform::Renderer()->RenderFrame();
    // not the last frame's panel
    EXPECT_COLOR_NEAR(Graphics::ReadFrame()->GetPixel(20, 20), Color::Black(), 0.02f);
    Platform::Renderer()->RenderFrame();
    EXPECT_COLOR_NEAR(Graphics::ReadFrame()->GetPixel(20, 20), Color::Black(), 0.02f); // drawn twice: the same

    World::Tick(1.0f / 60.0f);
    Graphics::SubmitOverlay(panel);
    Platform::Renderer()->RenderFrame();
    Platform::Renderer()->RenderFrame();
    EXPECT_COLOR_NEAR(Graphics::ReadFrame()->GetPixel(20, 20), Color::Red(), 0.02f); // drawn twice: still there
}

TEST_F(RenderTest, ScreenshotsAreWrittenAsPngFiles)
{
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::sky);
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("skyward-render-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path now = dir / "now.png", next = dir / "next.png";
    EXPECT_EQ(Graphics::RenderFrameToPng(now.string()).Error(), "");
    // RenderFrameToPng writes its file at once, while a request is only noted and carried out by
    // the next frame. So the file mustn't exist before the tick and has to be there after it.
    ASSERT_TRUE(Graphics::RequestScreenshot(next.string()));
    EXPECT_FALSE(fs::exists(next));
    World::Tick(1.0f / 60.0f);
    for (const fs::path& p : {now, next})
    {
        std::ifstream in(p, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A PNG begins with 8 signature bytes, the letters PNG being the second to fourth. The
        // first chunk follows with the width at byte 16 and the height at 20, so the reads below
        // need 24 bytes.
        ASSERT_GT(bytes.size(), 24u) << p;
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
        auto be32 = [&](size_t at) {
            return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        };
        // PNG numbers have the highest byte first: a width of 320 is stored as 0, 0, 1, 64, which
        // is 256 + 64.
        EXPECT_EQ(be32(16), kWidth);
        EXPECT_EQ(be32(20), kHeight);
    }
    // The folder doesn't exist and isn't created, so the call has to report an error.
    EXPECT_NE(Graphics::RenderFrameToPng((dir / "missing" / "x.png").string()).Error(), "");

    // The frame can be any size.
    Platform::SetFrameSize(64, 48);
    auto small = Frame();
    EXPECT_EQ(small->Width(), 64);
    EXPECT_EQ(small->Height(), 48);
    fs::remove_all(dir);
}
