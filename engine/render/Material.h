#pragma once
// Materials: how a surface is shaded. A Material is a plain value (copied, compared, stored
// in content files as a nested record); renderers own theirs, and swapping a material is an
// assignment. The texture is named ("checker", "runway", "noise", "water", "particle",
// "white", or a PNG under content/textures/ without the extension) and resolved by the
// renderer when drawn; `mainTexture` set in code takes precedence over the name and keeps
// its Texture alive for as long as the material holds it.
//
//   {"shader": "lit", "color": "#c8c8c8", "texture": "checker", "textureScale": [4, 4]}
//   {"shader": "unlit", "color": "#ffcc00", "emission": "#ffcc00", "transparent": true}
//   {"shader": "sky", "skyTop": "#2f6fd0", "skyHorizon": "#cfe3f3", "skyBottom": "#6d7f8c",
//    "sunColor": "#fff4d6", "sunSize": 1.5}
//   {"shader": "water", "color": "#1f5f7a", "shallowColor": "#3aa0a8", "waveHeight": 0.35}

#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace sky
{
enum class ShaderKind
{
    lit,   // diffuse light from the sun, ambient and point lights; fog
    unlit, // colour as it is (plus emission); fog
    sky,   // a sky gradient with a sun (for RenderSettings' skybox; on a mesh, drawn unlit)
    water  // moving waves, sky reflection and sun glints; for the "water" mesh shape
};
SKY_ENUM_NAMES(ShaderKind, "lit", "unlit", "sky", "water")

struct Material
{
    ShaderKind shader = ShaderKind::lit;
    Color color = Color::White();    // multiplies the vertex colours and the texture
    Color emission = Color::Black(); // added after lighting (bulbs, glowing rings)
    std::string texture;             // empty: none
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    bool transparent = false; // alpha blended, drawn after opaque surfaces, far to near
    bool additive = false;    // with transparent: adds its colour (glows, flames)
    bool doubleSided = false; // no back-face culling; back faces lit from their own side
    bool fog = true;          // takes the scene fog
    int renderQueue = 0;      // among transparent surfaces, higher draws later

    // Sky.
    Color skyTop{0.23f, 0.46f, 0.82f, 1};
    Color skyHorizon{0.80f, 0.89f, 0.96f, 1};
    Color skyBottom{0.45f, 0.52f, 0.58f, 1};
    Color sunColor{1.0f, 0.96f, 0.86f, 1};
    float sunSize = 1.6f;      // degrees of the sun disc's radius
    float horizonBlend = 0.5f; // how far up the horizon colour reaches: 0 a thin band .. 1 half the sky
    float stars = 0;           // 0 none .. 1 a full night sky of stars

    // Water.
    Color shallowColor{0.22f, 0.60f, 0.64f, 1};
    float waveHeight = 0.35f; // metres
    float waveLength = 18.0f; // metres of the longest wave
    float waveSpeed = 1.0f;
    // The open sea: drawn centred under the camera and out to its far plane, so that water
    // meets the sky at the horizon wherever the camera goes (its collider stays put).
    bool toHorizon = false;

    // Set in code; overrides `texture`.
    std::shared_ptr<Texture> mainTexture;

    void SetTexture(std::shared_ptr<Texture> t) { mainTexture = std::move(t); }

    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, shader);
        SKY_FIELD(v, color);
        SKY_FIELD(v, emission);
        SKY_FIELD(v, texture);
        SKY_FIELD(v, textureScale);
        SKY_FIELD(v, textureOffset);
        SKY_FIELD(v, transparent);
        SKY_FIELD(v, additive);
        SKY_FIELD(v, doubleSided);
        SKY_FIELD(v, fog);
        SKY_FIELD(v, renderQueue);
        SKY_FIELD(v, skyTop);
        SKY_FIELD(v, skyHorizon);
        SKY_FIELD(v, skyBottom);
        SKY_FIELD(v, sunColor);
        SKY_FIELD(v, sunSize);
        SKY_FIELD(v, horizonBlend);
        SKY_FIELD(v, stars);
        SKY_FIELD(v, shallowColor);
        SKY_FIELD(v, waveHeight);
        SKY_FIELD(v, waveLength);
        SKY_FIELD(v, waveSpeed);
        SKY_FIELD(v, toHorizon);
    }

    bool operator==(const Material&) const = default;

    static Material Lit(Color c)
    {
        Material m;
        m.color = c;
        return m;
    }
    static Material Unlit(Color c)
    {
        Material m;
        m.shader = ShaderKind::unlit;
        m.color = c;
        return m;
    }
    static Material Transparent(Color c, bool additive = false)
    {
        Material m;
        m.shader = ShaderKind::unlit;
        m.color = c;
        m.transparent = true;
        m.additive = additive;
        return m;
    }
    static Material Sky(Color top, Color horizon, Color bottom)
    {
        Material m;
        m.shader = ShaderKind::sky;
        m.skyTop = top;
        m.skyHorizon = horizon;
        m.skyBottom = bottom;
        return m;
    }
};
} // namespace sky
