// The scene pass of one camera: its uniform block, the culled and sorted opaque surfaces,
// the sky where nothing covers it, then the transparent surfaces far to near.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Textures.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

namespace
{
void Put4(float* d, float a, float b, float c, float e)
{
    d[0] = a;
    d[1] = b;
    d[2] = c;
    d[3] = e;
}
void PutColor(float* d, Color c, float w) { Put4(d, c.r, c.g, c.b, w); }
// Copied without transposing: the shaders multiply a matrix by a column vector, so Data() must
// hold the columns one after another, as a std140 mat4 expects.
void PutMatrix(float* d, const Matrix4x4& m) { std::memcpy(d, m.Data(), sizeof(float) * 16); }

// Returns the longest of the three transformed axes. A bounding radius multiplied by it still
// encloses the mesh under uneven scale: a scale of (1, 2, 3) gives 3, so a radius of 2 becomes 6.
float MaxScale(const Matrix4x4& m)
{
    float sx = Vector3(m.m[0][0], m.m[0][1], m.m[0][2]).Magnitude();
    float sy = Vector3(m.m[1][0], m.m[1][1], m.m[1][2]).Magnitude();
    float sz = Vector3(m.m[2][0], m.m[2][1], m.m[2][2]).Magnitude();
    return std::max(sx, std::max(sy, sz));
}
// A sea drawn to the horizon: its plane centred under the camera, stretched to reach the far
// plane, moved in whole grid steps so that its vertices (which the waves lift) keep their
// places on the water.
Matrix4x4 HorizonPlacement(const GpuMesh& mesh, const Matrix4x4& model, const Vector3& camPos, float far)
{
    // The mesh is taken to be a square grid, so the root of its vertex count gives the points on a
    // side. With a half extent of 50, 10201 vertices and a far plane at 1000, k is 1050 / 50 = 21,
    // there are 101 - 1 = 100 segments and one step is 2 * 50 * 21 / 100 = 21 units. A camera at x
    // = 30 then puts the centre at 21. The lower limits keep the divisions away from zero and the
    // mesh from shrinking.
    float half = std::max(0.5f, std::min(mesh.extent.x, mesh.extent.z));
    float k = std::max(1.0f, far * 1.05f / half);
    int segments = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(mesh.vertexCount)))) - 1);
    float step = 2.0f * half * k / static_cast<float>(segments);
    Vector3 at(std::round(camPos.x / step) * step, model.MultiplyPoint3x4(Vector3()).y,
               std::round(camPos.z / step) * step);
    // Read right to left: the mesh's centre goes to the origin first, so that scaling spreads it
    // evenly to both sides, and then it is scaled and moved. Of the model matrix only the height
    // of its origin survives; its rotation and scale are dropped.
    return Matrix4x4::TRS(at, Quaternion::Identity(), Vector3(k, 1, k)) *
           Matrix4x4::TRS(Vector3(-mesh.center.x, 0, -mesh.center.z), Quaternion::Identity(), Vector3(1, 1, 1));
}
} // namespace

void RenderSystem::Impl::FillFrame(FrameBlock& f, const Camera& cam, const Matrix4x4& viewProj)
{
    std::memset(&f, 0, sizeof f);
    PutMatrix(f.viewProj, viewProj);
    PutMatrix(f.invViewProj, viewProj.Inverse());
    Vector3 cp = cam.transform()->position();
    Put4(f.cameraPos, cp.x, cp.y, cp.z, std::fmod(Time::time(), 3600.0f));

    const RenderSettingsValues& rs = RenderSettings::Current();
    if (Light* sun = RenderSettings::sun(); sun && sun->isActiveAndEnabled())
    {
        // The direction runs from the surface to the light, so the light's forward is negated. The
        // shaders multiply their sun terms by w, which lets the 0 written below switch the sun off
        // without another program variant.
        Vector3 d = -sun->transform()->forward();
        Put4(f.sunDir, d.x, d.y, d.z, 1);
        PutColor(f.sunColor, sun->color * sun->intensity, 1);
    }
    else
        Put4(f.sunDir, 0, 1, 0, 0);
    PutColor(f.ambient, rs.ambientLight, 1);
    const Material& sky = rs.skybox;
    if (sky.shader == ShaderKind::sky)
    {
        PutColor(f.skyTop, sky.skyTop, 1);
        PutColor(f.skyHorizon, sky.skyHorizon, sky.horizonBlend);
        PutColor(f.skyBottom, sky.skyBottom, sky.stars);
        PutColor(f.skySun, sky.sunColor, sky.sunSize * Mathf::Deg2Rad);
    }
    else
    {
        PutColor(f.skyTop, sky.color, 1);
        PutColor(f.skyHorizon, sky.color, 0.5f);
        PutColor(f.skyBottom, sky.color, 0);
        PutColor(f.skySun, Color::Black(), 0.01f);
    }
    // The sky's rise from the horizon (see SkyColor in the shaders), worked out once here.
    float w = std::max(f.skyHorizon[3], 0.02f) * 0.5f;
    // A blend of 0.5 gives w = 0.25: above the horizon the exponent's factor is 4, and dividing by
    // 1 - e^-4 = 0.982 scales the curve by 1.019 so that it reaches exactly 1 straight up. Below,
    // w * 0.4 = 0.1 gives a factor of 10 and a quicker change.
    Put4(f.skyShape, 1.0f / w, 1.0f / (1.0f - std::exp(-1.0f / w)), 1.0f / (w * 0.4f),
         1.0f / (1.0f - std::exp(-1.0f / (w * 0.4f))));
    // Ambient light a little brighter and tinted like the sky from above, darker from below.
    Color top(f.skyTop[0], f.skyTop[1], f.skyTop[2]);
    // Dividing by the brightest channel keeps the hue and drops the brightness. A top of (0.2,
    // 0.4, 0.8) becomes (0.25, 0.5, 1), and 30 percent of the way from white to that is (0.775,
    // 0.85, 1). The 0.001 stops a black sky from dividing by zero.
    float peak = std::max(std::max(top.r, top.g), std::max(top.b, 0.001f));
    Color tint = Color::Lerp(Color::White(), Color(top.r / peak, top.g / peak, top.b / peak), 0.3f);
    Color amb = rs.ambientLight;
    Put4(f.ambientSky, amb.r * tint.r * 1.1f, amb.g * tint.g * 1.1f, amb.b * tint.b * 1.1f, 1);
    Put4(f.ambientGround, amb.r * 0.7f, amb.g * 0.7f, amb.b * 0.7f, 1);
    PutColor(f.fogColor, RenderSettings::EffectiveFogColor(), 1);
    float mode = 0;
    if (rs.fog)
        mode = rs.fogMode == FogMode::linear ? 1.0f : (rs.fogMode == FogMode::exponential ? 2.0f : 3.0f);
    Put4(f.fogParams, mode, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);

    // The nearest point lights that can reach the view.
    int budget = std::min(kMaxPointLights, QualitySettings::Current().maxPointLights);
    std::vector<std::pair<float, Light*>> points;
    // Ranked by distance to the edge of a light's reach, negative when the camera is inside it. A
    // light 30 away with range 25 scores 5 and beats one 10 away with range 2, which scores 8.
    for (Light* l : render::Registry<Light>::Get().Items())
        if (l->type == LightType::point && l->intensity > 0 && l->range > 0)
            points.push_back({Vector3::Distance(l->transform()->position(), cp) - l->range, l});
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int n = 0;
    for (auto& [d, l] : points)
    {
        if (n >= budget)
            break;
        Vector3 p = l->transform()->position();
        Put4(f.pointPos[n], p.x, p.y, p.z, l->range);
        PutColor(f.pointColor[n], l->color * l->intensity, 1);
        ++n;
    }
    f.counts[0] = static_cast<float>(n);
}

// Sets the program, uniforms and fixed state for one material. `current` is the program last bound
// through here; pass null after anything else has called glUseProgram. It comes back null when the
// variant could not be had, and the caller must then skip its draw.
void RenderSystem::Impl::BindMaterial(const Material& m, const Program*& current)
{
    const QualityLevel& q = QualitySettings::Current();
    bool water = m.shader == ShaderKind::water;
    bool lit = m.shader == ShaderKind::lit || water;
    std::shared_ptr<Texture> tex = m.mainTexture;
    if (!tex && !water && !m.texture.empty())
        tex = Textures::Get(m.texture);
    uint32_t options = (lit ? kLit : 0u) | (tex ? kTextured : 0u) | (m.fog ? kFog : 0u) |
                       (q.pixelFog ? kFogPerPixel : 0u) | ((m.transparent && m.additive) ? kAdditive : 0u) |
                       (lit && q.maxPointLights > 0 ? kPointLights : 0u);
    if (water)
        options |= static_cast<uint32_t>(q.waterWaves) << kWavesShift;
    const Program* p = Variant(water ? kWaterProgram : kMeshProgram, options);
    if (!p)
    {
        current = nullptr;
        return;
    }
    // Uniform values belong to the program and keep what the last material left, so they are set
    // again below even when the program stays bound.
    if (p != current)
    {
        glUseProgram(p->id);
        current = p;
    }
    glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
    if (!water)
    {
        glUniform4f(p->emission, m.emission.r, m.emission.g, m.emission.b, 0);
        glUniform4f(p->texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        if (tex)
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, cache.Texture(tex));
        }
    }
    else
    {
        glUniform4f(p->shallow, m.shallowColor.r, m.shallowColor.g, m.shallowColor.b, m.shallowColor.a);
        glUniform4f(p->wave, m.waveHeight, m.waveLength, m.waveSpeed, 0);
    }
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // Blended surfaces test depth but do not write it, so one does not hide another from blending.
    // Additive ones add rgb * alpha and keep the target's alpha. The else branch has to undo this,
    // since GL state lasts from one item to the next.
    if (m.transparent)
    {
        glEnable(GL_BLEND);
        if (m.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    else
    {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Draws the list in its order. With `instanced`, neighbours sharing mesh and material become one
// call: items A A B A give three draws, not two, so the sorting decides how much is merged. The
// instance offsets must rise by one along the list, as DrawCamera's `place` makes them, because a
// run reads consecutive matrices from its first item's offset.
void RenderSystem::Impl::DrawItems(std::vector<DrawItem>& items, bool instanced)
{
    const Program* current = nullptr;
    size_t i = 0;
    while (i < items.size())
    {
        size_t j = i + 1;
        if (instanced)
            while (j < items.size() && items[j].mesh == items[i].mesh &&
                   items[j].materialHash == items[i].materialHash && *items[j].material == *items[i].material)
                ++j;
        DrawItem& first = items[i];
        BindMaterial(*first.material, current);
        if (!current)
        {
            i = j;
            continue;
        }
        glBindVertexArray(first.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer);
        // OpenGL ES 3.0 has no base instance for a draw, so the pointers themselves are moved to
        // the run's first matrix. Offset 3 starts at byte 192, with its columns at 192, 208, 224
        // and 240.
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, 64,
                                  reinterpret_cast<void*>(static_cast<size_t>(first.instanceOffset) * 64 + a * 16));
        GLsizei count = static_cast<GLsizei>(j - i);
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        Draw(first.mesh->indexCount, count);
        i = j;
    }
}

void RenderSystem::Impl::DrawCamera(Camera& cam, int W, int H)
{
    Rect pr = cam.pixelRect();
    // pixelRect follows Screen; the target may differ by rounding only.
    float sx = static_cast<float>(W) / static_cast<float>(Screen::width());
    float sy = static_cast<float>(H) / static_cast<float>(Screen::height());
    GLint vx = static_cast<GLint>(std::lround(pr.x * sx));
    GLint vw = static_cast<GLint>(std::lround(pr.width * sx));
    GLint vh = static_cast<GLint>(std::lround(pr.height * sy));
    GLint vy = static_cast<GLint>(std::lround(pr.y * sy));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor and the write masks. The scissor keeps
    // this camera from clearing the rest of the target, and the masks must be on or the clear
    // would leave old values.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags)
    {
    case CameraClearFlags::sky: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::color:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    Matrix4x4 view = cam.worldToCameraMatrix();
    Matrix4x4 viewProj = cam.projectionMatrix() * view;
    FrustumPlanes frustum = FrustumPlanes::From(viewProj);
    FrameBlock block;
    FillFrame(block, cam, viewProj);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);

    Vector3 camPos = cam.transform()->position();
    Vector3 camFwd = cam.transform()->forward();
    LayerMask mask = cam.cullingMask();
    opaque.clear();
    transparent.clear();

    auto classify = [&](DrawItem&& item) {
        if (item.material->transparent)
            transparent.push_back(std::move(item));
        else
            opaque.push_back(std::move(item));
    };

    for (auto& b : batches)
    {
        if (!b->gpu.vao || !mask.Contains(b->layer) || !frustum.Sees(b->center, b->radius))
            continue;
        DrawItem it;
        it.mesh = &b->gpu;
        it.material = &b->material;
        it.materialHash = HashMaterial(b->material);
        it.batch = b.get();
        // Depth along the view direction, not straight-line distance. A batch centred 30 ahead
        // with radius 5 has its front at 25, and opaque items are ordered by that nearer edge.
        it.distance = Vector3::Dot(b->center - camPos, camFwd);
        it.front = it.distance - b->radius;
        classify(std::move(it));
        for (auto& m : b->members)
            if (MeshRenderer* r = m.Get())
                r->MarkVisible(frames);
    }

    for (MeshRenderer* r : render::Registry<MeshRenderer>::Get().Items())
    {
        if (!mask.Contains(r->gameObject()->layer()))
            continue;
        if (r->isStatic() && !r->batchExcluded && members.count(r->GetInstanceID()))
            continue;
        MeshFilter* f = r->meshFilter();
        if (!f)
            continue;
        GpuMesh* gm = cache.Mesh(f->GetMeshData());
        if (!gm)
            continue;
        Matrix4x4 model = r->transform()->localToWorldMatrix();
        // Replaced before the bounds are worked out, so that culling tests the stretched plane and
        // not the mesh's own placement.
        if (r->sharedMaterial().toHorizon && r->sharedMaterial().shader == ShaderKind::water)
            model = HorizonPlacement(*gm, model, camPos, cam.farClipPlane);
        Vector3 c = model.MultiplyPoint3x4(gm->center);
        float radius = gm->radius * MaxScale(model);
        // Waves lift vertices past the mesh's own bounds. The four used by the water vertex shader
        // add up to at most 0.42 + 0.34 + 0.22 + 0.16 = 1.14 times waveHeight, which twice the
        // height covers.
        if (r->sharedMaterial().shader == ShaderKind::water)
            radius += r->sharedMaterial().waveHeight * 2.0f;
        if (!frustum.Sees(c, radius))
            continue;
        r->MarkVisible(frames);
        DrawItem it;
        it.mesh = gm;
        it.model = model;
        it.renderer = r;
        it.distance = Vector3::Dot(c - camPos, camFwd);
        it.front = it.distance - radius;
        it.material = &r->sharedMaterial();
        it.materialHash = HashMaterial(*it.material);
        classify(DrawItem(it));
        // An extra material reuses the mesh, matrix and distances but is classified by itself: an
        // opaque body with one transparent shell puts an item in each list.
        for (const Material& extra : r->sharedMaterials())
        {
            it.material = &extra;
            it.materialHash = HashMaterial(extra);
            classify(DrawItem(it));
        }
    }

    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        bool wa = a.material->shader == ShaderKind::water, wb = b.material->shader == ShaderKind::water;
        if (wa != wb)
            return wb; // water last among opaque surfaces: it covers the least
        // Near to far, so that what is hidden fails the depth test before it is shaded; equal
        // meshes and materials at the same distance still draw together.
        if (a.front != b.front)
            return a.front < b.front;
        if (a.materialHash != b.materialHash)
            return a.materialHash < b.materialHash;
        return a.mesh < b.mesh;
    });
    // The queue outranks distance: an item of queue 1 at distance 5 is drawn before one of queue 2
    // at distance 50. Within a queue the farther one comes first, so nearer ones blend over it.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.distance > b.distance;
    });

    instances.clear();
    static const Matrix4x4 identity;
    // Runs after sorting, so that offsets follow the drawing order. Sixteen floats make one
    // matrix: after 32 opaque items the first transparent one gets offset 512 / 16 = 32. A batch
    // gets the identity because its vertices are taken as already in world space.
    auto place = [&](std::vector<DrawItem>& list) {
        for (DrawItem& it : list)
        {
            it.instanceOffset = static_cast<int>(instances.size() / 16);
            const float* d = it.batch ? identity.Data() : it.model.Data();
            instances.insert(instances.end(), d, d + 16);
        }
    };
    place(opaque);
    place(transparent);
    if (!instances.empty())
    {
        glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                     GL_STREAM_DRAW);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawItems(opaque, true);

    if (cam.clearFlags == CameraClearFlags::sky)
    {
        // After the opaque surfaces, so the sky is shaded only where nothing covers it.
        glUseProgram(sky.id);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        // The sky triangle sits at depth 1, the value a cleared buffer holds by default, and
        // GL_LESS would reject it there.
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Draw(3);
        glDepthFunc(GL_LESS);
    }

    DrawItems(transparent, false);
    DrawEffects(cam);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}
// Draws a triangle with each new material of the waiting scene, so that its programs, textures and
// meshes are made before the scene is shown instead of in its first frame. The work is spread over
// calls: warmNext remembers how far the queue got, and a different set of roots starts it over.
void RenderSystem::Impl::WarmWaitingScene()
{
    std::vector<GameObject*> roots = SceneManager::WaitingRoots();
    if (roots.empty() || (!final.fbo && !final.window))
    {
        warmRoots.clear();
        warmQueue.clear();
        return;
    }
    if (roots != warmRoots)
    {
        warmRoots = roots;
        warmQueue.clear();
        warmedMaterials.clear();
        warmNext = 0;
        for (GameObject* root : roots)
            for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
                warmQueue.push_back(r);
    }
    if (warmNext >= warmQueue.size())
        return;
    // Idle frames of a loading screen have this to spare; a frame that draws has it too.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(6);
    static const Matrix4x4 identity;
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo ? scene.fbo : final.fbo);
    glViewport(0, 0, final.width, final.height);
    // One pixel, drawn over before the next frame is shown.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer);
    // One identity matrix takes over the instance buffer; DrawCamera uploads its own matrices
    // before it draws items, so nothing is lost.
    glBufferData(GL_ARRAY_BUFFER, 64, identity.Data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // The clock is checked between renderers, so a slow shader build can run past the limit, but
    // the next renderer then waits for a later call.
    while (warmNext < warmQueue.size() && std::chrono::steady_clock::now() < until)
    {
        MeshRenderer* r = warmQueue[warmNext++];
        MeshFilter* f = r->meshFilter();
        GpuMesh* gm = f ? cache.Mesh(f->GetMeshData()) : nullptr;
        if (!gm || !gm->vao || gm->indexCount == 0)
            continue;
        std::vector<const Material*> materials = {&r->sharedMaterial()};
        for (const Material& extra : r->sharedMaterials())
            materials.push_back(&extra);
        for (const Material* m : materials)
        {
            size_t hash = HashMaterial(*m);
            if (std::find(warmedMaterials.begin(), warmedMaterials.end(), hash) != warmedMaterials.end())
                continue;
            warmedMaterials.push_back(hash);
            const Program* current = nullptr;
            BindMaterial(*m, current);
            if (!current)
                continue;
            glBindVertexArray(gm->vao);
            glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer);
            for (GLuint a = 0; a < 4; ++a)
                glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(a * 16u));
            // One triangle is enough, since drivers may put off part of the work until a program
            // is first used to draw.
            glDrawElementsInstanced(GL_TRIANGLES, std::min<GLsizei>(3, gm->indexCount), GL_UNSIGNED_INT, nullptr, 1);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}
} // namespace sky
