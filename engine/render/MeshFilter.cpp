/*
 * Turns a filter's description into a mesh on first request and keeps it until something makes it
 * stale. Loading fields or calling Rebuild drops the kept mesh, and GetMeshData also drops it when
 * the quality level or the terrain's height field has changed, then calls Build. Parametric shapes
 * go through a cache shared by all filters, while terrain and custom meshes are built for each
 * filter. A mesh given to SetMesh bypasses all of this until Rebuild is called.
 */
#include "engine/render/MeshFilter.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Terrain.h"
#include "engine/render/QualitySettings.h"

namespace sky
{
namespace
{
// Filters with the same description share one mesh, so the renderer can draw them together.
std::map<std::string, std::weak_ptr<const MeshData>>& SharedMeshes()
{
    static std::map<std::string, std::weak_ptr<const MeshData>> cache;
    return cache;
}

// Everything that affects a cached mesh must appear in this text. A new shape parameter left out
// would let two different filters receive the same mesh.
std::string Key(const MeshFilter& f, float waterDetail)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d|%g,%g,%g|%g|%g|%g|%d|%d|%08x|%d|%g", static_cast<int>(f.shape), f.size.x,
                  f.size.y, f.size.z, f.radius, f.height, f.tubeRadius, f.segments, f.rings, f.color.ToRGBA32(),
                  f.faceted ? 1 : 0, waterDetail);
    return buf;
}
} // namespace

void MeshFilter::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, shape);
    SKY_FIELD(v, size);
    SKY_FIELD(v, radius);
    SKY_FIELD(v, height);
    SKY_FIELD(v, tubeRadius);
    SKY_FIELD_RANGE(v, segments, 1, 1024);
    SKY_FIELD_RANGE(v, rings, 1, 1024);
    SKY_FIELD(v, color);
    SKY_FIELD(v, faceted);
    SKY_FIELD(v, terrainColors);
    SKY_FIELD(v, vertices);
    SKY_FIELD(v, triangles);
    SKY_FIELD(v, vertexColors);
    // The kept mesh no longer matches fields that were just written. A mesh set in code does not
    // come from them, so it stays.
    if (v.Writes() && !m_FromCode)
        Rebuild();
}

// A mesh set in code is not among the visited fields, so it is handed over here. Both filters then
// share one read-only mesh.
void MeshFilter::OnCopied(Component& copy) const
{
    auto& c = static_cast<MeshFilter&>(copy);
    if (m_FromCode)
    {
        c.m_Mesh = m_Mesh;
        c.m_FromCode = true;
        ++c.m_Version;
    }
}

void MeshFilter::SetMesh(std::shared_ptr<const MeshData> mesh)
{
    m_Mesh = std::move(mesh);
    m_FromCode = true;
    ++m_Version;
}

// Also ends the use of a mesh set in code: the next GetMeshData builds from the description again.
void MeshFilter::Rebuild()
{
    m_FromCode = false;
    m_Mesh.reset();
    m_BuiltFrom.reset();
    ++m_Version;
}

// Const for its callers, yet it may replace the mesh and move the version, which is why those
// members are mutable.
std::shared_ptr<const MeshData> MeshFilter::GetMeshData() const
{
    if (m_FromCode)
        return m_Mesh;
    bool qualityDependent = shape == MeshShape::terrain || shape == MeshShape::water;
    if (m_Mesh && qualityDependent && m_BuiltQuality != QualitySettings::Version())
        m_Mesh.reset();
    if (m_Mesh && shape == MeshShape::terrain)
    {
        // A changed terrain description builds a new height field; follow it.
        Terrain* t = GetComponent<Terrain>();
        // The weak reference gives null once the old field is gone, so a new field always compares
        // as different, and the filter never keeps an old one alive.
        if (!t || t->GetHeightField() != m_BuiltFrom.lock())
            m_Mesh.reset();
    }
    if (!m_Mesh)
    {
        m_Mesh = Build();
        m_BuiltQuality = QualitySettings::Version();
        ++m_Version;
    }
    return m_Mesh;
}

std::shared_ptr<const MeshData> MeshFilter::Build() const
{
    const QualityLevel& q = QualitySettings::Current();
    auto finish = [this](MeshData m) {
        if (faceted)
            m = Meshes::Faceted(m);
        return std::make_shared<const MeshData>(std::move(m));
    };
    switch (shape)
    {
    case MeshShape::none: return nullptr;
    case MeshShape::terrain:
    {
        Terrain* t = GetComponent<Terrain>();
        if (!t)
        {
            Debug::LogError("MeshFilter on '" + gameObject()->GetName() +
                            "' has the shape terrain but its object has no Terrain component");
            return std::make_shared<const MeshData>();
        }
        std::shared_ptr<const HeightField> field = t->GetHeightField();
        // Recorded even when null, so that GetMeshData does not rebuild the empty mesh until a
        // field appears.
        m_BuiltFrom = field;
        if (!field)
            return std::make_shared<const MeshData>();
        return finish(Meshes::Terrain(*field, terrainColors, q.terrainStep));
    }
    case MeshShape::custom:
    {
        MeshData m;
        m.positions = vertices;
        // One or two leftover indices are ignored: 7 indices make two triangles.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        {
            bool ok = true;
            // The sign is tested before the cast, which would turn -1 into a huge index.
            for (size_t k = 0; k < 3; ++k)
                ok = ok && triangles[i + k] >= 0 && static_cast<size_t>(triangles[i + k]) < vertices.size();
            if (!ok)
            {
                Debug::LogError("MeshFilter on '" + gameObject()->GetName() + "': triangle " + std::to_string(i / 3) +
                                " names a vertex that does not exist (" + std::to_string(vertices.size()) +
                                " vertices)");
                continue;
            }
            for (size_t k = 0; k < 3; ++k)
                m.indices.push_back(static_cast<uint32_t>(triangles[i + k]));
        }
        m.colors.assign(vertices.size(), color);
        // Vertices beyond the end of vertexColors keep the plain colour, and surplus colours are
        // ignored.
        for (size_t i = 0; i < vertices.size() && i < vertexColors.size(); ++i)
            m.colors[i] = vertexColors[i] * color;
        m.uvs.assign(vertices.size(), Vector2());
        m.RecalculateNormals();
        return finish(std::move(m));
    }
    default: break;
    }

    // Only water carries the real detail in its key, so other shapes stay shared across quality
    // levels.
    std::string key = Key(*this, shape == MeshShape::water ? q.waterDetail : 1.0f);
    // The cache holds weak references: a mesh dies with its last user, and its slot is then filled
    // again below.
    if (auto shared = SharedMeshes()[key].lock())
        return shared;
    MeshData m;
    switch (shape)
    {
    case MeshShape::box: m = Meshes::Box(size, color); break;
    case MeshShape::sphere: m = Meshes::Sphere(radius, segments, rings, color); break;
    case MeshShape::cylinder: m = Meshes::Cylinder(radius, height, segments, color); break;
    case MeshShape::capsule: m = Meshes::Capsule(radius, height, segments, rings, color); break;
    case MeshShape::cone: m = Meshes::Cone(radius, height, segments, color); break;
    case MeshShape::torus: m = Meshes::Torus(radius, tubeRadius, segments, rings, color); break;
    case MeshShape::plane: m = Meshes::Plane(size.x, size.z, segments, color); break;
    case MeshShape::quad: m = Meshes::Quad(size.x, size.y, color); break;
    case MeshShape::water:
        // 24 segments at a detail of 0.5 give 12 per side, and never fewer than one.
        m = Meshes::Water(size.x, size.z, std::max(1, static_cast<int>(segments * q.waterDetail)), color);
        break;
    default: break;
    }
    auto built = finish(std::move(m));
    SharedMeshes()[key] = built;
    return built;
}
} // namespace sky
