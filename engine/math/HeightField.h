#pragma once
// Height-field terrain data, shared by the terrain's collider and its mesh. A HeightField is
// a grid of heights over a rectangle of the owner's local x/z plane, centred on the origin.
// It is built once from a HeightFieldDesc (seeded noise, then flattened zones for airfields
// and beaches) and then only read. The Terrain component (engine/core) owns one per object.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace sky
{
// An area forced to one height (a runway, an apron, a beach), blended into the hills around it.
struct FlatZone
{
    Vector3 center;         // local x/z of the centre; y is the height of the flat ground
    Vector2 size{100, 100}; // extent along x and z before rotation
    float yaw = 0;          // degrees about the up axis
    float blend = 60;       // metres over which the hills ease back in
    bool operator==(const FlatZone&) const = default;
};

struct HeightFieldDesc
{
    float sizeX = 2000, sizeZ = 2000; // metres
    int resolution = 129;             // samples per side (>= 2)
    float baseHeight = 0;             // height where the noise is 0
    float hillHeight = 120;           // noise amplitude in metres
    float featureSize = 600;          // metres per noise period of the first octave
    int octaves = 4;
    uint32_t seed = 1;
    // Terrain further than this from the centre falls towards seaFloor (an island); 0 = off.
    float islandRadius = 0;
    float seaFloor = -30;
    std::vector<FlatZone> flatZones;
    // The same description builds the same field (terrains share what was built).
    bool operator==(const HeightFieldDesc&) const = default;
};

class HeightField
{
public:
    static std::shared_ptr<const HeightField> Build(const HeightFieldDesc& desc);

    int Resolution() const { return m_Resolution; }
    float SizeX() const { return m_SizeX; }
    float SizeZ() const { return m_SizeZ; }
    float CellX() const { return m_SizeX / static_cast<float>(m_Resolution - 1); }
    float CellZ() const { return m_SizeZ / static_cast<float>(m_Resolution - 1); }
    // Sample (i along x, j along z), i, j in 0..Resolution-1.
    float At(int i, int j) const { return m_Heights[static_cast<size_t>(j) * m_Resolution + i]; }
    const std::vector<float>& Heights() const { return m_Heights; }
    float MinHeight() const { return m_Min; }
    float MaxHeight() const { return m_Max; }
    // Bilinear height at a local x/z (clamped to the edges).
    float HeightAt(float x, float z) const;
    Vector3 NormalAt(float x, float z) const;
    // Local position of sample (i, j).
    Vector3 SamplePosition(int i, int j) const;

private:
    int m_Resolution = 2;
    float m_SizeX = 1, m_SizeZ = 1;
    float m_Min = 0, m_Max = 0;
    std::vector<float> m_Heights;
};
} // namespace sky
