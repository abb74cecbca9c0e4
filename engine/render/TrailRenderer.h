#pragma once
// TrailRenderer: a ribbon left behind by its moving object (wing-tip trails, smoke
// ribbons). While `emitting`, the object's position is recorded after every frame (a new
// point once it has moved minVertexDistance); each point lives `time` seconds of game
// time. The ribbon faces the camera, narrowing from startWidth at the object to endWidth
// at the oldest point and fading from startColor to endColor, times the material's colour
// (an unlit transparent material by default; without a texture it is soft across, clear at
// its edges). The part within cameraFadeDistance of the camera, or much nearer it than the
// trail's head, fades out, so a trail that runs past the camera (wing tips seen from behind)
// does not streak across the screen.
// Clear drops the recorded points, so a teleported object leaves no streak.
//
//   {"type": "TrailRenderer", "time": 1.5, "startWidth": 0.4, "endWidth": 0,
//    "startColor": "#ffffffc0", "endColor": "#ffffff00", "emitting": true}

#include <vector>

#include "engine/render/Renderer.h"

namespace sky
{
class TrailRenderer final : public Renderer
{
public:
    SKY_COMPONENT(TrailRenderer)
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 1.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.25f;
    bool emitting = true;
    float cameraFadeDistance = 15.0f; // metres; 0 draws it whole however near

    struct Point
    {
        Vector3 position;
        float born = 0; // game time
    };

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Clear() { m_Points.clear(); }
    int positionCount() const { return static_cast<int>(m_Points.size()); }
    // Oldest first; the live head (the object's current position) is not included.
    const std::vector<Point>& points() const { return m_Points; }

private:
    template <class> friend class render::Registry;
    int m_RegIndex = -1;
    std::vector<Point> m_Points;
};
} // namespace sky
