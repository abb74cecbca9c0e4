/*
 * Start puts a copy under each place that still exists and keeps its handle; DestroyAllSpawned
 * destroys the copies still alive and empties the list, so repeating it does nothing.
 */
#include "missions/SpawnerControl.h"

#include "engine/core/World.h"

namespace sky
{
void SpawnerControl::Start()
{
    std::shared_ptr<Prefab> p = ToSpawnTemplate.Get();
    if (!p)
        return;
    for (const Ref<Transform>& at : SpawnPositions)
        if (Transform* t = at.Get())
            if (GameObject* g = Instantiate(*p, t, false))
                AllSpawned.emplace_back(g);
}

void SpawnerControl::DestroyAllSpawned()
{
    for (const Ref<GameObject>& g : AllSpawned)
        if (GameObject* o = g.Get())
            World::Destroy(o);
    AllSpawned.clear();
}
} // namespace sky
