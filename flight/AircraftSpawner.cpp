#include "flight/AircraftSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace sky
{
namespace
{
// A free function, so that the template reference's own Visit is found by argument lookup
// (inside the class the member Visit would hide it).
void VisitPrefabRef(FieldVisitor& v, const char* name, PrefabRef& ref) { Visit(v, name, ref); }
} // namespace

void AircraftSpawner::Visit(FieldVisitor& v) { VisitPrefabRef(v, "aircraft", aircraft); }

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
