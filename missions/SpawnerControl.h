#pragma once
// Puts a copy of a template at each of a list of places when the scene starts (a flight of
// aircraft, a row of targets), and can take them all away again.
// Lifecycle: a behaviour on a scene object; the copies are children of their places and are
// recorded in AllSpawned (handles) until DestroyAllSpawned.

#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class SpawnerControl : public Behaviour
{
public:
    SKY_COMPONENT(SpawnerControl)
    PrefabRef ToSpawnTemplate;
    std::vector<Ref<Transform>> SpawnPositions;
    std::vector<Ref<GameObject>> AllSpawned;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, ToSpawnTemplate);
        SKY_FIELD(v, SpawnPositions);
    }
    void Start() override;
    void DestroyAllSpawned();
};
} // namespace sky
