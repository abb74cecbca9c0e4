/*
 * Applies one lighting entry, picked by the timing's numeric value, to the main light and the
 * global render settings.
 */
#include "flight/DayNightController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace sky
{
void DayNightController::UpdateTiming(Enums::Timing timingType)
{
    size_t i = static_cast<size_t>(timingType);
    // With one entry, index 1 returns here before any light or sky has changed.
    if (i >= m_TimingsData.size())
    {
        Debug::LogWarning(std::string("DayNightController: no lighting entry for ") + EnumName(timingType));
        return;
    }
    const TimingClass& entry = m_TimingsData[i];
    // A missing light skips only this part; sky and ambient still change.
    if (Transform* t = m_Light.Get())
        if (Light* light = t->GetComponent<Light>())
        {
            light->color = entry.Color;
            light->intensity = entry.Intensity;
        }
    RenderSettings::SetSkybox(entry.Skybox);
    RenderSettings::SetAmbientLight(entry.AmbientColor);
}
} // namespace sky
