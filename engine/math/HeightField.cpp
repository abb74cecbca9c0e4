/*
 * Builds a grid of terrain heights and answers height and normal queries between its samples.
 * Build computes each sample in a fixed sequence: layered noise, then the island falloff, then the
 * flat zones, so a zone keeps its height even out in the sea. Queries map a local position to a
 * grid cell and blend its four corners; normals come from differences of such heights.
 */
#include "engine/math/HeightField.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace sky
{
namespace
{
// Distance outside a rotated rectangle (0 inside); `unturn` is Quaternion::Euler(0, -z.yaw, 0).
float OutsideDistance(const FlatZone& z, const Quaternion& unturn, float x, float zz)
{
    // Undoing the zone's yaw lines the rectangle up with the axes. For a 100 x 100 zone, a local
    // point (80, 90) is 30 and 40 outside, so 50 away.
    Vector3 local = unturn * Vector3(x - z.center.x, 0, zz - z.center.z);
    float dx = std::max(0.0f, std::fabs(local.x) - z.size.x * 0.5f);
    float dz = std::max(0.0f, std::fabs(local.z) - z.size.y * 0.5f);
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

std::shared_ptr<const HeightField> HeightField::Build(const HeightFieldDesc& d)
{
    auto hf = std::make_shared<HeightField>();
    int n = std::max(2, d.resolution);
    hf->m_Resolution = n;
    hf->m_SizeX = std::max(1.0f, d.sizeX);
    hf->m_SizeZ = std::max(1.0f, d.sizeZ);
    // Must be sized before the loop, because SamplePosition also reads the height of the sample it
    // locates; only its x and z are used there.
    hf->m_Heights.resize(static_cast<size_t>(n) * n);
    // Offsets per seed keep different seeds on unrelated parts of the noise field.
    RandomSource rnd(d.seed);
    float ox = rnd.Range(0.0f, 200.0f), oz = rnd.Range(0.0f, 200.0f);
    float feature = std::max(1.0f, d.featureSize);
    // Each zone's turn once, not once a sample (it was half the time of the whole build).
    std::vector<Quaternion> unturn;
    for (const FlatZone& z : d.flatZones)
        unturn.push_back(Quaternion::Euler(0, -z.yaw, 0));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            Vector3 p = hf->SamplePosition(i, j);
            float amp = 1.0f, freq = 1.0f / feature, sum = 0.0f, norm = 0.0f;
            // At least one octave runs, so norm is never 0 in the division below. Four octaves
            // give 1 + 0.5 + 0.25 + 0.125 = 1.875.
            for (int o = 0; o < std::max(1, d.octaves); ++o)
            {
                sum += amp * (Mathf::PerlinNoise(p.x * freq + ox, p.z * freq + oz) - 0.5f) * 2.0f;
                norm += amp;
                amp *= 0.5f;
                freq *= 2.0f;
            }
            // Valleys stay gentle, peaks get sharper.
            float n01 = (sum / norm + 1.0f) * 0.5f;
            // Squaring means middling noise (n01 = 0.5) gives only a quarter of hillHeight.
            float h = d.baseHeight + d.hillHeight * n01 * n01;
            if (d.islandRadius > 0.0f)
            {
                float r = std::sqrt(p.x * p.x + p.z * p.z);
                // For a radius of 400 the shore is 400 * 0.25 + 1 = 101 wide; the added 1 keeps
                // tiny islands from a near-vertical edge.
                float t = Mathf::SmoothStep(0.0f, 1.0f, (r - d.islandRadius) / (d.islandRadius * 0.25f + 1.0f));
                h = Mathf::Lerp(h, d.seaFloor, t);
            }
            // Zones apply in list order, so where two overlap the later one wins.
            for (size_t k = 0; k < d.flatZones.size(); ++k)
            {
                const FlatZone& z = d.flatZones[k];
                float out = OutsideDistance(z, unturn[k], p.x, p.z);
                // A blend of 0 or less gives a hard edge and avoids the division.
                float t = z.blend > 0.0f ? Mathf::SmoothStep(0.0f, 1.0f, out / z.blend) : (out > 0.0f ? 1.0f : 0.0f);
                h = Mathf::Lerp(z.center.y, h, t);
            }
            hf->m_Heights[static_cast<size_t>(j) * n + i] = h;
        }
    // The grid has at least 2 x 2 samples, so both iterators can be dereferenced.
    auto [mn, mx] = std::minmax_element(hf->m_Heights.begin(), hf->m_Heights.end());
    hf->m_Min = *mn;
    hf->m_Max = *mx;
    return hf;
}

Vector3 HeightField::SamplePosition(int i, int j) const
{
    return {-m_SizeX * 0.5f + static_cast<float>(i) * CellX(),
            At(std::clamp(i, 0, m_Resolution - 1), std::clamp(j, 0, m_Resolution - 1)),
            -m_SizeZ * 0.5f + static_cast<float>(j) * CellZ()};
}

float HeightField::HeightAt(float x, float z) const
{
    float fx = Mathf::Clamp((x + m_SizeX * 0.5f) / CellX(), 0.0f, static_cast<float>(m_Resolution - 1));
    float fz = Mathf::Clamp((z + m_SizeZ * 0.5f) / CellZ(), 0.0f, static_cast<float>(m_Resolution - 1));
    // Capping at m_Resolution - 2 keeps i + 1 and j + 1 inside the grid. With 129 samples over
    // 2000, x = 1000 gives fx = 128, so i = 127 and tx = 1, exactly the last sample.
    int i = std::min(static_cast<int>(fx), m_Resolution - 2), j = std::min(static_cast<int>(fz), m_Resolution - 2);
    float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
    float a = Mathf::LerpUnclamped(At(i, j), At(i + 1, j), tx);
    float b = Mathf::LerpUnclamped(At(i, j + 1), At(i + 1, j + 1), tx);
    return Mathf::LerpUnclamped(a, b, tz);
}

Vector3 HeightField::NormalAt(float x, float z) const
{
    float ex = CellX(), ez = CellZ();
    float dx = HeightAt(x + ex, z) - HeightAt(x - ex, z);
    float dz = HeightAt(x, z + ez) - HeightAt(x, z - ez);
    // Slope is rise over the two cells spanned; ground climbing 1 per unit along x gives (-1, 1,
    // 0) before normalising. The fixed y of 1 means the length is never 0.
    return Vector3(-dx / (2 * ex), 1.0f, -dz / (2 * ez)).Normalized();
}
} // namespace sky
