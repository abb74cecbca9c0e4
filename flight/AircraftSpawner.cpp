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
        Result<std::shared_ptr<Prefab>> loaded = Prefab::Load(TemplateOverride);
        if (loaded)
            prefab = std::move(loaded).Value();
        else
            Debug::LogError("AircraftSpawner: " + loaded.Error());
    }
    else
        prefab = aircraft.Get();
    if (!prefab)
        return;
    spawned = Instantiate(*prefab, transform()->position(), transform()->rotation());
}
} // namespace sky
