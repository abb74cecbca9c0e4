#pragma once
// Procedural meshes. Each builder returns new mesh data in the owner's local space, centred
// on the origin, with normals, vertex colours (white unless given) and texture coordinates,
// clockwise front faces. Shapes stand along +y (cylinder, capsule, cone); the torus lies in
// the x/y plane, so something moving along z flies through it; plane and water lie in the
// x/z plane facing up; the quad faces -z (towards a camera looking along +z).

#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/HeightField.h"
#include "engine/math/MeshData.h"

namespace sky
{
// How a terrain mesh is coloured from height above the water and slope.
struct TerrainColoring
{
    float waterLevel = 0.0f;   // local height of the sea
    float sandHeight = 3.0f;   // sand up to this much above the water
    float snowHeight = 170.0f; // snow from this local height up
    float rockSlope = 34.0f;   // degrees from which the ground turns to rock
    Color seabed{0.55f, 0.52f, 0.40f, 1};
    Color sand{0.86f, 0.80f, 0.60f, 1};
    Color grass{0.36f, 0.56f, 0.25f, 1};
    Color grassDry{0.55f, 0.60f, 0.30f, 1};
    Color rock{0.48f, 0.45f, 0.42f, 1};
    Color snow{0.95f, 0.96f, 0.98f, 1};
    // Flat zones (airfields) get this colour where they are flat; alpha 0 leaves them grass.
    Color flatZone{0.45f, 0.58f, 0.33f, 0};

    void Visit(FieldVisitor& v);
};

namespace Meshes
{
MeshData Box(const Vector3& size, Color color = Color::White());
MeshData Sphere(float radius, int segments = 24, int rings = 16, Color color = Color::White());
MeshData Cylinder(float radius, float height, int segments = 24, Color color = Color::White());
MeshData Capsule(float radius, float height, int segments = 24, int rings = 8, Color color = Color::White());
MeshData Cone(float radius, float height, int segments = 24, Color color = Color::White());
MeshData Torus(float radius, float tubeRadius, int segments = 32, int tubeSegments = 12, Color color = Color::White());
MeshData Plane(float sizeX, float sizeZ, int segments = 1, Color color = Color::White());
MeshData Quad(float sizeX, float sizeY, Color color = Color::White());
// One vertex per height sample (every `step`-th sample), coloured by `coloring`.
MeshData Terrain(const HeightField& field, const TerrainColoring& coloring, int step = 1);
// A flat grid the water shader moves; `segments` per side.
MeshData Water(float sizeX, float sizeZ, int segments = 64, Color color = Color::White());
// Splits every triangle into its own vertices with the face normal (a faceted look).
MeshData Faceted(const MeshData& mesh);
} // namespace Meshes
} // namespace sky
