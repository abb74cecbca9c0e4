#pragma once
// MeshFilter: the mesh of an object, described by a shape and its parameters (built when
// first needed and shared between filters with the same description), taken from the
// Terrain component on the same object, or set in code. The mesh is rebuilt after the
// description changes (content loading, copies, Rebuild) or when the quality level changes
// the terrain and water resolution. Physics reads it through MeshProvider.
//
//   {"type": "MeshFilter", "shape": "box", "size": [2, 1, 4]}
//   {"type": "MeshFilter", "shape": "sphere", "radius": 1.5, "segments": 24, "rings": 16}
//   {"type": "MeshFilter", "shape": "cylinder", "radius": 0.5, "height": 3}
//   {"type": "MeshFilter", "shape": "torus", "radius": 8, "tubeRadius": 0.6}
//   {"type": "MeshFilter", "shape": "terrain"}   (needs a Terrain on the object)
//   {"type": "MeshFilter", "shape": "water", "size": [4000, 0, 4000], "segments": 96}
//   {"type": "MeshFilter", "shape": "custom", "vertices": [[0,0,0], [0,1,0], [1,0,0]],
//    "triangles": [0, 1, 2]}

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/MeshData.h"
#include "engine/render/Meshes.h"

namespace sky
{
enum class MeshShape
{
    none,
    box,
    sphere,
    cylinder,
    capsule,
    cone,
    torus,
    plane,
    quad,
    terrain,
    water,
    custom
};
SKY_ENUM_NAMES(MeshShape, "none", "box", "sphere", "cylinder", "capsule", "cone", "torus", "plane", "quad", "terrain",
               "water", "custom")

class MeshFilter final : public Component, public MeshProvider
{
public:
    SKY_COMPONENT(MeshFilter)

    MeshShape shape = MeshShape::none;
    Vector3 size{1, 1, 1};        // box; plane, water (x, z); quad (x, y)
    float radius = 0.5f;          // sphere, cylinder, capsule, cone, torus (ring radius)
    float height = 1.0f;          // cylinder, capsule (overall), cone
    float tubeRadius = 0.1f;      // torus
    int segments = 24;            // around (or per side for plane and water)
    int rings = 12;               // sphere and capsule latitude bands, torus tube segments
    Color color = Color::White(); // vertex colour
    bool faceted = false;         // one normal per triangle
    TerrainColoring terrainColors;
    std::vector<Vector3> vertices;   // custom
    std::vector<int> triangles;      // custom, three indices per triangle
    std::vector<Color> vertexColors; // custom, optional

    void Visit(FieldVisitor& v) override;
    void OnCopied(Component& copy) const override;

    std::shared_ptr<const MeshData> GetMeshData() const override;
    std::shared_ptr<const MeshData> sharedMesh() const { return GetMeshData(); }
    // Replaces the described shape with a mesh built in code.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    // Call after changing the description in code.
    void Rebuild();
    // Moves whenever the mesh is replaced or rebuilt.
    uint32_t MeshVersion() const { return m_Version; }

private:
    std::shared_ptr<const MeshData> Build() const;
    mutable std::shared_ptr<const MeshData> m_Mesh;
    mutable std::weak_ptr<const HeightField> m_BuiltFrom;
    mutable uint32_t m_BuiltQuality = 0;
    mutable uint32_t m_Version = 1;
    bool m_FromCode = false;
};
} // namespace sky
