#include "flight/AircraftSpawner.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"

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
    StandOnWheels(spawned.Get());
}

// Again once the whole scene is awake: the ground may come after the spawn point in its file.
void AircraftSpawner::Start() { StandOnWheels(spawned.Get()); }

void AircraftSpawner::StandOnWheels(GameObject* aircraft)
{
    if (!aircraft)
        return;
    static const LayerMask ground = Layers::GetMask({"Ground"});
    // A wheel feels the ground along a ray from its hub: the hub must be at least a wheel's
    // radius over the ground.
    float lift = 0;
    for (WheelCollider* w : aircraft->GetComponentsInChildren<WheelCollider>(true))
    {
        Vector3 hub = w->transform()->TransformPoint(w->center());
        RaycastHit hit;
        if (Physics::Raycast(hub + Vector3::Up() * 20.0f, Vector3::Down(), hit, 60.0f, ground))
            lift = std::max(lift, hit.point.y + w->radius() - hub.y);
    }
    if (lift > 0)
    {
        Transform* t = aircraft->transform();
        t->SetPosition(t->position() + Vector3::Up() * (lift + 0.05f));
    }
}
} // namespace sky
