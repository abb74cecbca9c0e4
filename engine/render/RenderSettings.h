#pragma once
// Scene-wide drawing settings: ambient light, fog, the sky and the sun. The values are
// process-wide (RenderSettings::Current and the static accessors), changed by game code
// at any time (day and night). A RenderSettings component in a scene file carries the
// scene's values and applies them when it becomes active; later changes go through the
// static accessors. Reset() restores the built-in defaults (tests, a scene without one).
//
//   {"type": "RenderSettings", "ambientLight": "#6a7686", "fog": true, "fogMode": "linear",
//    "fogStartDistance": 400, "fogEndDistance": 2600, "fogFromSky": true,
//    "skybox": {"shader": "sky", "skyTop": "#2f6fd0", ...}, "sun": "Sun"}

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace sky
{
enum class FogMode
{
    linear,
    exponential,
    exponentialSquared
};
SKY_ENUM_NAMES(FogMode, "linear", "exponential", "exponentialSquared")

struct RenderSettingsValues
{
    Color ambientLight{0.40f, 0.44f, 0.50f, 1.0f};
    bool fog = true;
    FogMode fogMode = FogMode::linear;
    // With fogFromSky the fog takes the skybox's horizon colour, so a sky switch also
    // changes the fog; otherwise fogColor.
    bool fogFromSky = true;
    Color fogColor{0.80f, 0.89f, 0.96f, 1.0f};
    float fogStartDistance = 400.0f;
    float fogEndDistance = 2800.0f;
    float fogDensity = 0.0008f;
    Material skybox = DefaultSky();
    Ref<Light> sun;

    static Material DefaultSky();
    void Visit(FieldVisitor& v);
};

class RenderSettings final : public Component
{
public:
    SKY_COMPONENT(RenderSettings)
    // The scene file's values, applied on activation.
    RenderSettingsValues values;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;

    static RenderSettingsValues& Current();
    static void Reset();

    static Color ambientLight() { return Current().ambientLight; }
    static void SetAmbientLight(Color c) { Current().ambientLight = c; }
    static bool fog() { return Current().fog; }
    static void SetFog(bool on) { Current().fog = on; }
    static const Material& skybox() { return Current().skybox; }
    static void SetSkybox(const Material& m) { Current().skybox = m; }
    // The sun light as set, or else the brightest active directional light; may be null.
    static Light* sun();
    static void SetSun(Light* light) { Current().sun = light; }
    // The fog colour in effect (see fogFromSky).
    static Color EffectiveFogColor();
};
} // namespace sky
