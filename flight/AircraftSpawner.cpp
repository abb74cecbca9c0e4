#include "flight/AircraftSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace sky
{
void AircraftSpawner::Visit(FieldVisitor& v) { SKY_FIELD(v, aircraft); }

void AircraftSpawner::Awake()
{
    std::shared_ptr<Prefab> prefab;
    if (!TemplateOverride.empty())
    {
        std::string error;
        prefab = Prefab::Load(TemplateOverride, &error);
        if (!prefab)
            Debug::LogError("AircraftSpawner: " + error);
    }
    else
        prefab = aircraft.Get();
    if (!prefab)
        return;
    spawned = Instantiate(*prefab, transform()->position(), transform()->rotation());
}
} // namespace sky
