#pragma once
// Day or night lighting for the mission being flown: the main light's colour, the sky and
// the ambient light, one TimingClass entry per Timing value in value order (Day, Night).
//
// Lifecycle: a BehaviourSingleton of the gameplay scene; the mission set-up calls
// UpdateTiming with the selected mission's Timing. The values are scene data; the scene's
// own RenderSettings hold the day as loaded.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Enums.h"

namespace sky
{
struct TimingClass
{
    std::string name;
    Material Skybox;
    sky::Color Color = sky::Color::White();
    sky::Color AmbientColor{0.5f, 0.5f, 0.5f, 1};
    // How bright the main light is at this time of day.
    float Intensity = 1;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, name);
        SKY_FIELD(v, Skybox);
        SKY_FIELD(v, Color);
        SKY_FIELD(v, AmbientColor);
        SKY_FIELD(v, Intensity);
    }
};

class DayNightController : public BehaviourSingleton<DayNightController>
{
public:
    SKY_COMPONENT(DayNightController)
    Ref<Transform> m_Light;
    std::vector<TimingClass> m_TimingsData;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, m_Light);
        SKY_FIELD(v, m_TimingsData);
    }
    // A scene without an entry for `timingType` keeps its lighting (logged once per call).
    void UpdateTiming(Enums::Timing timingType);
    void SetTimeToDay() { UpdateTiming(Enums::Timing::Day); }
    void SetTimeToNight() { UpdateTiming(Enums::Timing::Night); }
};
} // namespace sky
