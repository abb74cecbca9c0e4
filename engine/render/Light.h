#pragma once
// Light: a directional light (the sun or the moon: shines along its object's forward
// axis) or a point light (runway and aircraft lights: lights lit surfaces within `range`
// and, with a halo, shows a glowing sprite). Lights take effect while active and enabled.
// The scene's sun is RenderSettings' `sun`, or else the brightest directional light.
//
//   {"type": "Light", "lightType": "directional", "color": "#fff1d8", "intensity": 1.1}
//   {"type": "Light", "lightType": "point", "color": "#ffd070", "range": 25, "halo": true}

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace sky
{
namespace render
{
template <class T> class Registry;
}

enum class LightType
{
    directional,
    point
};
SKY_ENUM_NAMES(LightType, "directional", "point")

class Light final : public Component
{
public:
    SKY_COMPONENT(Light)
    ~Light() override;

    LightType type = LightType::directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;   // point lights: metres to where the light has faded out
    bool halo = false;     // point lights: a glow sprite at the light
    float haloSize = 1.0f; // metres across the glow

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class render::Registry;
    int m_RegIndex = -1;
};
} // namespace sky
