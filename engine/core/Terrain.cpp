#include "engine/core/Terrain.h"

#include "engine/core/Transform.h"

#include <deque>
#include <utility>

namespace sky
{
namespace
{
// The fields built last, kept for the next terrain with the same description: the gameplay
// scene is loaded again after every mission, and its island took as long to build as the rest
// of the scene. A field is a quarter of a megabyte at the island's resolution.
std::deque<std::pair<HeightFieldDesc, std::shared_ptr<const HeightField>>>& Built()
{
    static std::deque<std::pair<HeightFieldDesc, std::shared_ptr<const HeightField>>> built;
    return built;
}
constexpr size_t kKeptFields = 2;
} // namespace

void VisitFields(FieldVisitor& v, FlatZone& z)
{
    SKY_FIELD_NAMED(v, "center", z.center);
    SKY_FIELD_NAMED(v, "size", z.size);
    SKY_FIELD_NAMED(v, "yaw", z.yaw);
    SKY_FIELD_NAMED(v, "blend", z.blend);
}

void VisitFields(FieldVisitor& v, HeightFieldDesc& d)
{
    SKY_FIELD_NAMED(v, "sizeX", d.sizeX);
    SKY_FIELD_NAMED(v, "sizeZ", d.sizeZ);
    SKY_FIELD_NAMED_RANGE(v, "resolution", d.resolution, 2, 4097);
    SKY_FIELD_NAMED(v, "baseHeight", d.baseHeight);
    SKY_FIELD_NAMED(v, "hillHeight", d.hillHeight);
    SKY_FIELD_NAMED(v, "featureSize", d.featureSize);
    SKY_FIELD_NAMED_RANGE(v, "octaves", d.octaves, 0, 16);
    int seed = static_cast<int>(d.seed);
    SKY_FIELD_NAMED(v, "seed", seed);
    d.seed = static_cast<uint32_t>(seed);
    SKY_FIELD_NAMED(v, "islandRadius", d.islandRadius);
    SKY_FIELD_NAMED(v, "seaFloor", d.seaFloor);
    SKY_FIELD_NAMED(v, "flatZones", d.flatZones);
}

void Terrain::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, desc);
    if (v.Writes())
        m_Field.reset();
}

std::shared_ptr<const HeightField> Terrain::GetHeightField()
{
    if (m_Field)
        return m_Field;
    auto& built = Built();
    for (const auto& [d, field] : built)
        if (d == desc)
            return m_Field = field;
    m_Field = HeightField::Build(desc);
    built.emplace_front(desc, m_Field);
    if (built.size() > kKeptFields)
        built.pop_back();
    return m_Field;
}

float Terrain::SampleHeight(const Vector3& worldPosition)
{
    Vector3 local = transform()->InverseTransformPoint(worldPosition);
    float h = GetHeightField()->HeightAt(local.x, local.z);
    return transform()->TransformPoint({local.x, h, local.z}).y;
}
} // namespace sky
