/*
 * Builds the vertex and index arrays for the engine's basic shapes, terrain and water. The
 * builders add vertices with Add, join them with Grid or Tri, and finish with Orient, which
 * settles the winding from the normals, so they need not order their triangles with care. Normals
 * must therefore be right before Orient runs. Terrain also bakes its ground colours into the
 * vertices, and Faceted turns a finished mesh into one with flat triangles.
 */
#include "engine/render/Meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"

namespace sky
{
void TerrainColoring::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, waterLevel);
    SKY_FIELD(v, sandHeight);
    SKY_FIELD(v, snowHeight);
    SKY_FIELD(v, rockSlope);
    SKY_FIELD(v, seabed);
    SKY_FIELD(v, sand);
    SKY_FIELD(v, grass);
    SKY_FIELD(v, grassDry);
    SKY_FIELD(v, rock);
    SKY_FIELD(v, snow);
}

namespace Meshes
{
namespace
{
constexpr float kTau = Mathf::PI * 2.0f;

// The four arrays grow together, so the returned index is valid in each of them.
uint32_t Add(MeshData& m, const Vector3& p, const Vector3& n, const Vector2& uv, Color c)
{
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(c);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c)
{
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Parametric surfaces are easy to get inside out; this turns every triangle so that its
// clockwise front agrees with the normals of its vertices.
void Orient(MeshData& m, size_t firstIndex = 0)
{
    for (size_t i = firstIndex; i + 2 < m.indices.size(); i += 3)
    {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // The cross product follows the winding. If it points against the summed normals, swapping
        // two corners reverses the triangle; one without area gives zero and is left alone.
        Vector3 face = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vector3 avg = m.normals[a] + m.normals[b] + m.normals[c];
        if (Vector3::Dot(face, avg) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A (cols+1) x (rows+1) grid of vertices from `first`, two triangles per cell.
void Grid(MeshData& m, uint32_t first, int cols, int rows)
{
    uint32_t stride = static_cast<uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            // With 2 columns the stride is 3, so the first cell has a=0, b=3, d=1, e=4 and yields
            // triangles 0,3,4 and 0,4,1.
            uint32_t b = a + stride, d = a + 1, e = b + 1;
            Tri(m, a, b, e);
            Tri(m, a, e, d);
        }
}

// Eased step from 0 at e0 to 1 at e1. The edges may run downwards: Smooth(58, 42, 50) has t = -8 /
// -16 = 0.5 and returns 0.5, while 58 and above give 0. They must not be equal, since their
// difference is the divisor.
float Smooth(float e0, float e1, float x)
{
    float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

MeshData Box(const Vector3& size, Color color)
{
    MeshData m;
    Vector3 h = size * 0.5f;
    struct Face
    {
        Vector3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces)
    {
        // Each face gets four vertices of its own, 24 in all, because corners shared between faces
        // could not hold three different normals.
        Vector3 c = Vector3::Scale(f.n, h);
        Vector3 du = Vector3::Scale(f.u, h), dv = Vector3::Scale(f.v, h);
        uint32_t a = Add(m, c - du - dv, f.n, {0, 1}, color);
        uint32_t b = Add(m, c - du + dv, f.n, {0, 0}, color);
        uint32_t cc = Add(m, c + du + dv, f.n, {1, 0}, color);
        uint32_t d = Add(m, c + du - dv, f.n, {1, 1}, color);
        Tri(m, a, b, cc);
        Tri(m, a, cc, d);
    }
    Orient(m);
    return m;
}

MeshData Sphere(float radius, int segments, int rings, Color color)
{
    // Fewer than three segments or two rings would enclose no volume.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    MeshData m;
    for (int r = 0; r <= rings; ++r)
    {
        // Runs from 0 at the top pole to PI at the bottom one.
        float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first position with u = 1 instead of 0; without it the
        // texture would run backwards across the final strip.
        for (int s = 0; s <= segments; ++s)
        {
            float th = kTau * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            Add(m, n * radius, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}, color);
        }
    }
    Grid(m, 0, segments, rings);
    Orient(m);
    return m;
}

MeshData Cylinder(float radius, float height, int segments, Color color)
{
    segments = std::max(3, segments);
    MeshData m;
    float hh = height * 0.5f;
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s)
        {
            float th = kTau * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{std::cos(th), 0, std::sin(th)};
            Add(m, {n.x * radius, row == 0 ? -hh : hh, n.z * radius}, n,
                {static_cast<float>(s) / segments, row == 0 ? 1.0f : 0.0f}, color);
        }
    Grid(m, 0, segments, 1);
    // The caps repeat the rim vertices, since their normals point straight up or down while the
    // side's point outwards. Both are wound alike here, and Orient turns the one that is inside
    // out.
    for (int cap = 0; cap < 2; ++cap)
    {
        float y = cap == 0 ? -hh : hh;
        Vector3 n{0, cap == 0 ? -1.0f : 1.0f, 0};
        uint32_t centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f}, color);
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s)
        {
            float th = kTau * static_cast<float>(s) / static_cast<float>(segments);
            Add(m, {std::cos(th) * radius, y, std::sin(th) * radius}, n,
                {0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)}, color);
        }
        for (int s = 0; s < segments; ++s)
            Tri(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
    }
    Orient(m);
    return m;
}

MeshData Capsule(float radius, float height, int segments, int rings, Color color)
{
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    // Half the length of the straight part: height 2 and radius 0.5 leave 0.5. A height below
    // twice the radius gives 0, so the result is a full sphere, taller than asked.
    float half = std::max(0.0f, height * 0.5f - radius);
    MeshData m;
    int rows = 0;
    for (int hemi = 0; hemi < 2; ++hemi)
        for (int r = 0; r <= rings; ++r, ++rows)
        {
            // The upper half covers 0 to PI/2 and the lower PI/2 to PI. The equator thus appears
            // twice, at +half and -half, and the grid band between those two rows forms the
            // straight wall.
            float phi = Mathf::PI * 0.5f * (static_cast<float>(r) / rings + static_cast<float>(hemi));
            float yOff = hemi == 0 ? half : -half;
            for (int s = 0; s <= segments; ++s)
            {
                float th = kTau * static_cast<float>(s) / static_cast<float>(segments);
                Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
                Vector3 p = n * radius + Vector3(0, yOff, 0);
                // Measured by height rather than by angle, so the texture is not squeezed into the
                // caps: the top at height/2 gives 0 and the bottom 1.
                float v = 0.5f - p.y / std::max(1e-4f, height);
                Add(m, p, n, {static_cast<float>(s) / segments, v}, color);
            }
        }
    Grid(m, 0, segments, rows - 1);
    Orient(m);
    return m;
}

MeshData Cone(float radius, float height, int segments, Color color)
{
    segments = std::max(3, segments);
    MeshData m;
    float hh = height * 0.5f;
    // Upward part of the side's normal for an outward part of 1. Radius 3 and height 4 give 0.75,
    // which normalizes to 0.8 outwards and 0.6 up. The lower bound keeps a flat cone from dividing
    // by zero.
    float ny = radius / std::max(1e-4f, height);
    for (int s = 0; s < segments; ++s)
    {
        float t0 = kTau * static_cast<float>(s) / segments, t1 = kTau * static_cast<float>(s + 1) / segments;
        float tm = (t0 + t1) * 0.5f;
        Vector3 n0 = Vector3(std::cos(t0), ny, std::sin(t0)).Normalized();
        Vector3 n1 = Vector3(std::cos(t1), ny, std::sin(t1)).Normalized();
        Vector3 nm = Vector3(std::cos(tm), ny, std::sin(tm)).Normalized();
        uint32_t a = Add(m, {std::cos(t0) * radius, -hh, std::sin(t0) * radius}, n0,
                         {static_cast<float>(s) / segments, 1}, color);
        uint32_t b = Add(m, {std::cos(t1) * radius, -hh, std::sin(t1) * radius}, n1,
                         {static_cast<float>(s + 1) / segments, 1}, color);
        // Each segment has its own apex with the normal of its middle angle, as one shared tip
        // could not face every side.
        uint32_t apex = Add(m, {0, hh, 0}, nm, {(s + 0.5f) / segments, 0}, color);
        Tri(m, a, apex, b);
    }
    Vector3 down{0, -1, 0};
    uint32_t centre = Add(m, {0, -hh, 0}, down, {0.5f, 0.5f}, color);
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s)
    {
        float th = kTau * static_cast<float>(s) / segments;
        Add(m, {std::cos(th) * radius, -hh, std::sin(th) * radius}, down,
            {0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)}, color);
    }
    for (int s = 0; s < segments; ++s)
        Tri(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
    Orient(m);
    return m;
}

MeshData Torus(float radius, float tubeRadius, int segments, int tubeSegments, Color color)
{
    segments = std::max(3, segments);
    tubeSegments = std::max(3, tubeSegments);
    MeshData m;
    for (int s = 0; s <= segments; ++s)
    {
        float th = kTau * static_cast<float>(s) / segments;
        // The ring lies in the XY plane, with its hole along Z.
        Vector3 radial{std::cos(th), std::sin(th), 0};
        for (int t = 0; t <= tubeSegments; ++t)
        {
            float ph = kTau * static_cast<float>(t) / tubeSegments;
            Vector3 n = radial * std::cos(ph) + Vector3(0, 0, 1) * std::sin(ph);
            Add(m, radial * radius + n * tubeRadius, n,
                {static_cast<float>(s) / segments, static_cast<float>(t) / tubeSegments}, color);
        }
    }
    // Vertices were added tube circle by tube circle, so the tube count is the row length here.
    Grid(m, 0, tubeSegments, segments);
    Orient(m);
    return m;
}

MeshData Plane(float sizeX, float sizeZ, int segments, Color color)
{
    segments = std::max(1, segments);
    MeshData m;
    for (int j = 0; j <= segments; ++j)
        for (int i = 0; i <= segments; ++i)
        {
            float u = static_cast<float>(i) / segments, v = static_cast<float>(j) / segments;
            // Centred on the origin and facing up; v is flipped so that it falls as z grows.
            Add(m, {(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ}, {0, 1, 0}, {u, 1.0f - v}, color);
        }
    Grid(m, 0, segments, segments);
    Orient(m);
    return m;
}

MeshData Quad(float sizeX, float sizeY, Color color)
{
    MeshData m;
    Vector3 n{0, 0, -1};
    float hx = sizeX * 0.5f, hy = sizeY * 0.5f;
    uint32_t a = Add(m, {-hx, -hy, 0}, n, {0, 1}, color);
    uint32_t b = Add(m, {-hx, hy, 0}, n, {0, 0}, color);
    uint32_t c = Add(m, {hx, hy, 0}, n, {1, 0}, color);
    uint32_t d = Add(m, {hx, -hy, 0}, n, {1, 1}, color);
    Tri(m, a, b, c);
    Tri(m, a, c, d);
    Orient(m);
    return m;
}

// Needs a field of at least two samples a side, because the texture coordinates divide by res - 1.
MeshData Terrain(const HeightField& field, const TerrainColoring& k, int step)
{
    MeshData m;
    int res = field.Resolution();
    step = std::clamp(step, 1, std::max(1, res - 1));
    std::vector<int> samples;
    for (int i = 0; i < res; i += step)
        samples.push_back(i);
    // A step that does not divide the field evenly would stop short of the far edge. With 10
    // samples and step 4 the list becomes 0, 4, 8, 9, the last strip being narrower.
    if (samples.back() != res - 1)
        samples.push_back(res - 1);
    int n = static_cast<int>(samples.size());
    m.positions.reserve(static_cast<size_t>(n) * n);
    for (int jj = 0; jj < n; ++jj)
        for (int ii = 0; ii < n; ++ii)
        {
            int i = samples[static_cast<size_t>(ii)], j = samples[static_cast<size_t>(jj)];
            Vector3 p = field.SamplePosition(i, j);
            // Taken from the field, not from the thinned mesh, so a coarser step keeps the normals
            // of the samples it retains.
            Vector3 nrm = field.NormalAt(p.x, p.z);
            float h = p.y - k.waterLevel;
            // Degrees from level: 0 is flat ground, 90 a vertical wall.
            float slope = std::acos(Mathf::Clamp(nrm.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
            // Two scales of noise: the broad one varies over hundreds of units and moves grass and
            // snow, the fine one over some twenty and roughens rock edges and brightness.
            float broad = Mathf::PerlinNoise(p.x * 0.004f + 11.3f, p.z * 0.004f + 7.1f);
            float fine = Mathf::PerlinNoise(p.x * 0.045f + 3.7f, p.z * 0.045f + 1.9f);

            // The layers are mixed in order and each covers those before it, so rock shows through
            // sand on steep shores and snow lies over rock. Height also dries the grass: 300 above
            // the water adds 0.5 to the mix.
            Color c = Color::Lerp(k.grass, k.grassDry, Smooth(0.35f, 0.75f, broad) + h / 600.0f);
            // Falling edges: with a sandHeight of 4 there is no sand at 4 above the water and full
            // sand from 1.4 down.
            c = Color::Lerp(c, k.sand, Smooth(k.sandHeight, k.sandHeight * 0.35f, h));
            c = Color::Lerp(c, k.seabed, Smooth(-0.5f, -6.0f, h));
            // Noise between 0 and 1 shifts the slope by up to 4 degrees either way, which breaks
            // up the rock's outline.
            c = Color::Lerp(c, k.rock, Smooth(k.rockSlope - 5.0f, k.rockSlope + 5.0f, slope + (fine - 0.5f) * 8.0f));
            // Compared with p.y below, so snowHeight is an absolute height, unlike sandHeight,
            // which counts from the water level.
            float snowLine = k.snowHeight + (broad - 0.5f) * 40.0f;
            // The second factor thins snow on steep ground: full up to 42 degrees, none from 58.
            c = Color::Lerp(c, k.snow, Smooth(snowLine - 8.0f, snowLine + 8.0f, p.y) * Smooth(58.0f, 42.0f, slope));
            float shade = 0.9f + 0.2f * fine;
            c = Color(c.r * shade, c.g * shade, c.b * shade, 1.0f);
            Add(m, p, nrm,
                {static_cast<float>(i) / static_cast<float>(res - 1),
                 static_cast<float>(j) / static_cast<float>(res - 1)},
                c);
        }
    Grid(m, 0, n - 1, n - 1);
    Orient(m);
    return m;
}

MeshData Water(float sizeX, float sizeZ, int segments, Color color)
{
    return Plane(sizeX, sizeZ, std::max(1, segments), color);
}

// Gives every triangle three vertices of its own so that none shares a normal: a box's 24 vertices
// become 36.
MeshData Faceted(const MeshData& src)
{
    MeshData m;
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3)
    {
        uint32_t idx[3] = {src.indices[i], src.indices[i + 1], src.indices[i + 2]};
        if (idx[0] >= src.positions.size() || idx[1] >= src.positions.size() || idx[2] >= src.positions.size())
            continue;
        // Uses the same corner order as Orient, so a mesh that went through it keeps its outward
        // side.
        Vector3 n =
            Vector3::Cross(src.positions[idx[1]] - src.positions[idx[0]], src.positions[idx[2]] - src.positions[idx[0]])
                .Normalized();
        if (n.SqrMagnitude() == 0)
            continue; // a sliver with no area (the poles of a sphere)
        for (uint32_t k : idx)
        {
            // Source colours and texture coordinates may be missing or short; white and the
            // default coordinate stand in for them.
            Color c = k < src.colors.size() ? src.colors[k] : Color::White();
            Vector2 uv = k < src.uvs.size() ? src.uvs[k] : Vector2();
            m.indices.push_back(Add(m, src.positions[k], n, uv, c));
        }
    }
    return m;
}
} // namespace Meshes
} // namespace sky
