/*
 * Creates the bullet prefab at m_SpawnPoint on each press of mouse button 0; SpawnBullet returns
 * null if either reference is empty.
 */
#include "missions/BulletManager.h"

#include "engine/input/Input.h"

namespace sky
{
void BulletManager::Update()
{
    if (Input::GetMouseButtonDown(0))
        SpawnBullet(nullptr);
}

GameObject* BulletManager::SpawnBullet(Transform* /*spawnPosition*/)
{
    std::shared_ptr<Prefab> p = m_Bullet.Get();
    Transform* at = m_SpawnPoint.Get();
    if (!p || !at)
        return nullptr;
    return Instantiate(*p, at->position(), at->rotation());
}
} // namespace sky
