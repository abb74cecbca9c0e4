/*
 * Derives per-vertex normals and axis-aligned bounds from a mesh's positions and triangle indices.
 */
#include "engine/math/MeshData.h"

namespace sky
{
void MeshData::RecalculateNormals()
{
    normals.assign(positions.size(), Vector3::Zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        // Clockwise winding seen from the front (left-handed frame).
        Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product keeps its length, twice the triangle's area, so larger triangles weigh
        // more in each corner's sum.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
    {
        Vector3 u = n.Normalized();
        // Vertices in no triangle, or whose faces cancel out, normalise to zero and get up
        // instead.
        n = u.SqrMagnitude() > 0 ? u : Vector3::Up();
    }
}

void MeshData::Bounds(Vector3& min, Vector3& max) const
{
    if (positions.empty())
    {
        min = max = Vector3::Zero();
        return;
    }
    min = max = positions[0];
    for (const Vector3& p : positions)
    {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
}
} // namespace sky
