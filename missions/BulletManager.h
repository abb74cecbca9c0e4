#pragma once
// A test launcher for missiles: each frame the primary pointer button goes down it launches a
// copy of m_Bullet from m_SpawnPoint, with its rotation (a practice range, a showcase).
// Lifecycle: a behaviour on a scene object; the copies are scene objects of their own.

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class BulletManager : public Behaviour
{
public:
    SKY_COMPONENT(BulletManager)
    PrefabRef m_Bullet;
    Ref<Transform> m_SpawnPoint;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, m_Bullet);
        SKY_FIELD(v, m_SpawnPoint);
    }
    void Update() override;
    // The argument is not used: missiles always leave from m_SpawnPoint.
    GameObject* SpawnBullet(Transform* spawnPosition);
};
} // namespace sky
