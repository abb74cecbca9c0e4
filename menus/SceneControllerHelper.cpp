/*
 * Returns the live helper, or adds one to a new game object when there is none yet.
 */
#include "menus/SceneControllerHelper.h"

#include "engine/core/GameObject.h"

namespace sky
{
SceneControllerHelper* SceneControllerHelper::Get()
{
    if (SceneControllerHelper* h = Instance())
        return h;
    GameObject* go = GameObject::Create("SceneControllerHelper");
    return go->AddComponent<SceneControllerHelper>();
}
} // namespace sky
